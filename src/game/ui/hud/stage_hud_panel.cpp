/*
 * Brings the stage HUD in through its PanelsAnimation and turns the options input into a click on
 * the pause button. Awake finds the button and the animation that Start and Update rely on. The
 * time scale is taken from TimeScaleHolds whenever the HUD is enabled or destroyed.
 */
#include "game/ui/hud/stage_hud_panel.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/support/time_scale_holds.hpp"
#include "game/ui/framework/panels_animation.hpp"

namespace ozla {

void StageHUDPanel::Awake() {
    m_pauseButton = entity().GetComponentInChildren<engine::Button>(true);
    m_PanelsAnimation = GetComponent<PanelsAnimation>();
    if (!m_pauseButton) engine::Log::Warning("StageHUDPanel '" + entity().name() + "': no pause button below it");
}

void StageHUDPanel::Start() {
    PanelsAnimation* panel = m_PanelsAnimation.get();
    if (!panel) {
        engine::Log::Warning("StageHUDPanel '" + entity().name() + "': no PanelsAnimation; the HUD stays as it is");
        return;
    }
    // The HUD goes off first, and the fade-in switches it on again. OnEnable reads the current
    // holds each time, so the repeat does not override a pause.
    entity().SetActive(false);
    panel->ShowPanel(true);
}

void StageHUDPanel::Update() {
    const OwnInputManager* input = OwnInputManager::sharedInstance;
    if (!input || !input->OptionsButton()) return;
    const PanelsAnimation* panel = m_PanelsAnimation.get();
    // A press during the transition is dropped, not kept for later.
    if (panel && panel->IsActiveTranslation()) return;
    if (engine::Button* button = m_pauseButton.get()) button->onClick().Invoke();
}

void StageHUDPanel::OnEnable() { ApplyHeldScale(); }

void StageHUDPanel::OnDestroy() { ApplyHeldScale(); }

void StageHUDPanel::ApplyHeldScale() {
    // A pause still held keeps the game still; only with none held does the stage run at full speed.
    engine::Time::SetTimeScale(TimeScaleHolds::Scale());
}

}  // namespace ozla
