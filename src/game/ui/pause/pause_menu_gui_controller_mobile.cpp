#include "game/ui/pause/pause_menu_gui_controller_mobile.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/framework/dissolve_hud_controller.hpp"
#include "game/ui/hud/abilities_panel_controller.hpp"

namespace ozla {

void PauseMenuGUIControllerMobile::OnEnable() { PauseMenuGUIController::OnEnable(); }

void PauseMenuGUIControllerMobile::Start() {
    if (const Scenes* s = Scenes::sharedInstance) {
        const auto at = s->ActualLevel();
        // The very first stage grants none of the three.
        if (at.first == 0 && at.second == 0)
            for (auto* e : {m_DoubleJumpImage.get(), m_ClimbImage.get(), m_SkidImage.get()})
                if (e) e->SetActive(false);
        if (engine::Entity* f = m_featherImage.get()) f->SetActive(s->WorldTypeOf(at.first) != WorldType::Tutorial);
    }
    // Held the other way from the stage (upright for a horizontal one, sideways for a vertical one), the stage is a
    // thin strip between bars: ask for the device to be turned (a tap dismisses it).
    const bool upright = engine::Screen::height() > engine::Screen::width();
    if (upright != LevelProperties::isVerticalLevel) ShowOrientationPanel(true);
    PauseMenuGUIController::Start();
}

void PauseMenuGUIControllerMobile::StartDissolveHud() {
    for (auto& img : m_ImageList)
        if (DissolveHUDController* d = img.get()) d->DissolveHUD();
    // The button is a touch player's only way to pause: it dims, it does not go.
    m_pauseButtonDim.Stop();
    m_pauseButtonDim = StartRoutine(DimPauseButton());
    FadeStartHint();
}

engine::Routine PauseMenuGUIControllerMobile::DimPauseButton() {
    constexpr float kLength = 0.5f;
    engine::Entity* b = m_pauseButton.get();
    engine::Image* image = b ? b->GetComponent<engine::Image>() : nullptr;
    if (!image) co_return;
    engine::Ref<engine::Image> ref(image);
    const float from = image->alpha();
    for (float t = 0.f; t < kLength; t += engine::Time::unscaledDeltaTime()) {
        if (engine::Image* i = ref.get()) i->SetAlpha(from + (kPauseButtonRunAlpha - from) * (t / kLength));
        co_await engine::NextFrame{};
    }
    if (engine::Image* i = ref.get()) i->SetAlpha(kPauseButtonRunAlpha);
}

void PauseMenuGUIControllerMobile::ShowPausePanel(bool _value) {
    const bool was = IsPaused();
    PauseMenuGUIController::ShowPausePanel(_value);
    // Hidden under the pause screen; back as soon as she may pause again.
    if (IsPaused() != was) ShowPauseButton(!IsPaused() && !m_stageOver);
}

void PauseMenuGUIControllerMobile::ShowPauseButton(bool _value) {
    if (engine::Entity* b = m_pauseButton.get()) b->SetActive(_value);
}

void PauseMenuGUIControllerMobile::ShowCompleteStagePanel(bool _value) {
    if (_value) {
        m_stageOver = true;
        ShowPauseButton(false);
    }
    if (engine::Entity* p = m_completePanel.get()) p->SetActive(_value);
    else if (_value) engine::Log::Warning("PauseMenuGUIControllerMobile: the stage GUI has no stage-complete panel");
}

void PauseMenuGUIControllerMobile::ShowFeatherPanel(bool _value) {
    if (engine::Entity* p = m_featherPanel.get()) p->SetActive(_value);
}

void PauseMenuGUIControllerMobile::ShowAbilitiesPanel(bool _value) {
    if (AbilitiesPanelController* icons = m_iconsPanel.get()) icons->DissolveHUD(!_value);
}

bool PauseMenuGUIControllerMobile::ShowFeatherUnlockPanel(bool _Value, std::function<void()> _AcceptAction) {
    return PauseMenuGUIController::ShowFeatherUnlockPanel(_Value, std::move(_AcceptAction));
}

}  // namespace ozla
