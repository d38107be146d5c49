#include "game/ui/pause/pause_menu_gui_controller_stand_alone.hpp"

#include "engine/core/callback_list.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/value.hpp"
#include "engine/core/log.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/ui/hud/stage_hud_panel.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"
#include "game/ui/framework/panels_animation.hpp"

namespace ozla {

namespace {

PanelsAnimation* Animation(engine::Entity* _e) { return _e ? _e->GetComponent<PanelsAnimation>() : nullptr; }
MainMenuPanelsController_StandAlone* Stack() { return MainMenuPanelsController_StandAlone::sharedInstance; }

}  // namespace

void PauseMenuGUIControllerStandAlone::OnEnable() { PauseMenuGUIController::OnEnable(); }

void PauseMenuGUIControllerStandAlone::Update() {
    PauseMenuGUIController::Update();
    OwnInputManager* input = OwnInputManager::sharedInstance;
    if (!input) return;
    // Escape is both the options and the back input: one press does one thing.
    const bool options = input->OptionsButton();
    const bool back = input->BackButton();
    if (!options && !back) return;
    if (!IsPaused()) {
        // While the stage HUD is up, its own pause key takes Esc: one press must not pause and resume.
        if (options && !HudTakesOptions()) ShowPausePanel(true);
        return;
    }
    if (engine::Entity* c = m_confirmPanel.get(); c && c->activeSelf()) ShowConfirmPanel(false);
    else if (engine::Entity* o = m_optionsPanel.get(); o && o->activeSelf()) ShowOptionsPanel(false);
    else ShowPausePanel(false);
}

bool PauseMenuGUIControllerStandAlone::HudTakesOptions() const {
    const engine::Entity* hud = m_hudPanel.get();
    if (!hud || !hud->activeInHierarchy()) return false;
    const StageHUDPanel* panel = hud->GetComponent<StageHUDPanel>();
    if (!panel || !panel->enabled() || !panel->m_pauseButton.get()) return false;
    // While it fades the HUD lets Esc by, so the pause is this controller's.
    const PanelsAnimation* fade = panel->m_PanelsAnimation.get();
    return !(fade && fade->IsActiveTranslation());
}

void PauseMenuGUIControllerStandAlone::SetPanelShown(engine::Entity* _panel, bool _value) {
    PanelsAnimation* a = Animation(_panel);
    if (!a) {
        PauseMenuGUIController::SetPanelShown(_panel, _value);
        return;
    }
    if (_value) {
        a->FadeInAnimation(true);
        return;
    }
    if (!_panel->activeSelf()) {
        if (MainMenuPanelsController_StandAlone* s = Stack()) s->RemovePanel(a);
        return;
    }
    // The pause screen leaves without bringing back what lay below it (the HUD faded at the start).
    if (_panel == m_pausePanel.get()) {
        if (MainMenuPanelsController_StandAlone* s = Stack()) s->RemovePanel(a);
        a->FadeOutAnimation(false);
        return;
    }
    a->FadeOutAnimation(true);
}

void PauseMenuGUIControllerStandAlone::StartDissolveHud() {
    if (engine::Entity* hud = m_hudPanel.get()) {
        hud->SetActive(true);
        if (PanelsAnimation* a = Animation(hud)) a->ShowPanel(false);
    }
    FadeStartHint();
}

void PauseMenuGUIControllerStandAlone::ShowAbilitiesPanel(bool _value) { ShowHUDPanel(_value); }

void PauseMenuGUIControllerStandAlone::ShowHUDPanel(bool _value) {
    engine::Entity* hud = m_hudPanel.get();
    if (!hud) return;
    MainMenuPanelsController_StandAlone* s = Stack();
    PanelsAnimation* a = Animation(hud);
    if (s && a && s->ExistPanelInQueue(hud)) a->ShowPanel(_value);
    else hud->SetActive(_value);
}

void PauseMenuGUIControllerStandAlone::ShowCompleteStagePanel(bool _value) {
    (void)_value;
    m_stageOver = true;
    if (MainMenuPanelsController_StandAlone* s = Stack()) s->RemoveFirsPanel();
    if (PanelsAnimation* a = Animation(m_completePanel.get())) a->ShowPanel(true);
    else if (engine::Entity* p = m_completePanel.get()) p->SetActive(true);
    else engine::Log::Warning("PauseMenuGUIControllerStandAlone: the stage GUI has no stage-complete panel");
}

void PauseMenuGUIControllerStandAlone::ShowOrientationPanel(bool _value) {
    (void)_value;
    engine::Entity* panel = m_orientationPanel.get();
    if (!panel) return;
    // The orientation hint's controller belongs to the screen adaptation; by name, so it may be absent.
    if (engine::Component* c = panel->GetComponentByName("OrientationPanelController")) {
        engine::InvokeOperation(*c, "StartSequence", engine::Value{});
        engine::InvokeOperation(*c, "EndSequence", engine::Value{});
    }
    engine::Destroy(panel);
}

}  // namespace ozla
