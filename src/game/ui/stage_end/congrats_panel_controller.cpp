#include "game/ui/stage_end/congrats_panel_controller.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/ui/framework/dissolve_panel_controller.hpp"
#include "game/ui/framework/selection.hpp"

namespace ozla {

void CongratsPanelController::Awake() {
    m_inputHold.Take();
    if (engine::Entity* tagged = engine::FindWithTag("EventSystem")) m_event = tagged->GetComponent<engine::EventSystem>();
    if (!m_event) engine::Log::Warning("CongratsPanelController: the scene has no event system; OK will answer keys only");
    engine::Button* ok = m_okButton.get();
    if (!ok) {
        engine::Log::Warning("CongratsPanelController on '" + entity().name() + "': no OK button");
        return;
    }
    ok->SetEnabled(false);
    // The content is collected now, with the alphas it was designed with, and hidden until the fade.
    engine::Transform& t = ok->entity().transform();
    if (t.childCount() > 0) {
        m_fader.Collect(t.GetChild(0).entity());
        m_fader.Apply(0.f);
    } else {
        engine::Log::Warning("CongratsPanelController: the OK button has no content child to fade in");
    }
}

void CongratsPanelController::Start() {
    AutoSaveController::SharedInstance().UpdateComplete100x100Show(true, true);
    StartRoutine(FadeIn());
}

engine::Routine CongratsPanelController::FadeIn() {
    // Real time throughout: the game may reach here paused, and a fade on game time would never end then.
    float waited = 0.f;
    while (waited < m_timeToAppear) {
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
    }
    float t = 0.f;
    while (t <= 1.f) {
        co_await engine::NextFrame{};
        t += engine::Time::unscaledDeltaTime();
        m_fader.Apply(std::min(t, 1.f));
    }
    m_inputHold.Release();
    if (engine::EventSystem* es = m_event.get(); es && !es->enabled() && !InputGate::Held()) es->SetEnabled(true);
    // Selected as it comes up, so Return, the pad and the arrows find it as on every other screen.
    if (engine::Button* ok = m_okButton.get()) {
        ok->SetEnabled(true);
        SelectEntity(ok->entity(), *ok);
    }
    m_appeared = true;
}

void CongratsPanelController::ReturnToMainMenu() {
    // A key shortcut clicks even a switched-off button; nothing counts before the fade has ended.
    if (!m_appeared) return;
    DissolvePanelController::LoadSceneCovered("MainMenu", true);
}

}  // namespace ozla
