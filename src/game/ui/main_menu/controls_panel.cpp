#include "game/ui/main_menu/controls_panel.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ozla {

void ControlsPanel::Start() {
    if (m_StartOnAwake) Play();
}

void ControlsPanel::Play() {
    m_OnStartEvent.Invoke();
    if (m_timeToDissapear > 0.f) StartRoutine(Disappear());
}

// The picture faces the player's hands: mirrored (a half turn about the vertical axis) except in landscape-right.
// The mirror is set, not toggled, so every showing agrees with the orientation of that moment.
void ControlsPanel::OnEnable() {
    engine::RectTransform* image = m_controlImage.get();
    if (!image) return;
    engine::Transform& t = image->entity().transform();
    glm::vec3 scale = t.localScale();
    const bool mirrored = engine::Screen::orientation() != engine::ScreenOrientation::LandscapeRight;
    scale.x = mirrored ? -std::fabs(scale.x) : std::fabs(scale.x);
    t.SetLocalScale(scale);
}

void ControlsPanel::StartSequence() { m_OnStartEvent.Invoke(); }

void ControlsPanel::EndSequence() {
    StopAllRoutines();
    m_OnEndEvent.Invoke();
    engine::Destroy(&entity());
}

void ControlsPanel::ShowPanel(bool _value) { entity().SetActive(_value); }

engine::Routine ControlsPanel::Disappear() {
    for (;;) {
        m_timer += engine::Time::unscaledDeltaTime();
        if (m_timer >= m_timeToDissapear) {
            const float d = m_timer - m_timeToDissapear;
            if (d > 1.f) {
                EndSequence();
                co_return;
            }
            for (engine::Graphic* g : entity().GetComponentsInChildren<engine::Graphic>()) g->SetAlpha(1.f - d);
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace ozla
