/*
 * Passes the calls of the stage's scene data on to the shared GUI controller, which is looked up
 * afresh for each call. While enabled, the object is published both as sharedInstance and as
 * StagePanels::current. Stop and Resume also take and release a hold on the player's input.
 */
#include "game/ui/pause/pause_menu.hpp"

#include "engine/core/log.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/ui/hud/abilities_panel_controller.hpp"
#include "game/ui/pause/pause_menu_gui_controller.hpp"

namespace ozla {

PauseMenu* PauseMenu::sharedInstance = nullptr;

void PauseMenu::OnEnable() {
    sharedInstance = this;
    StagePanels::current = this;
}

void PauseMenu::OnDisable() {
    // Each pointer is cleared only if it still names this object, so a menu enabled in the
    // meantime stays published.
    if (sharedInstance == this) sharedInstance = nullptr;
    if (StagePanels::current == this) StagePanels::current = nullptr;
    m_stopHold.Release();
}

PauseMenuGUIController* PauseMenu::Gui() {
    PauseMenuGUIController* gui = PauseMenuGUIController::sharedInstance;
    if (!gui && !m_warned) {
        // One warning per PauseMenu object, however many calls find no controller.
        m_warned = true;
        engine::Log::Warning("PauseMenu: the stage has no GUI controller (the stage GUI template is missing)");
    }
    return gui;
}

void PauseMenu::StartSentences() {
    if (auto* g = Gui()) g->StartSentences();
}

void PauseMenu::StartDissolveHudEvent() {
    if (auto* g = Gui()) g->StartDissolveHud();
}

void PauseMenu::ShowCompleteStagePanel(bool _value) {
    if (auto* g = Gui()) g->ShowCompleteStagePanel(_value);
}

void PauseMenu::ShowAbilitiesPanel(bool _value) {
    if (auto* g = Gui()) g->ShowAbilitiesPanel(_value);
}

void PauseMenu::ShowOrientationPanel(bool _value) {
    if (auto* g = Gui()) g->ShowOrientationPanel(_value);
}

void PauseMenu::ShowHUDPanel(bool _value) {
    if (auto* g = Gui()) g->ShowHUDPanel(_value);
}

void PauseMenu::ShowSentencePanel(bool _value) {
    if (auto* g = Gui()) g->ShowSentencePanel(_value);
}

namespace {

// Accepts null so that the ability calls below can pass Gui() straight in; a missing controller
// and a missing icon panel both end as null.
AbilitiesPanelController* Icons(PauseMenuGUIController* _gui) { return _gui ? _gui->m_iconsPanel.get() : nullptr; }

}  // namespace

void PauseMenu::ShowDoubleJumpAbility(bool _value) {
    if (auto* i = Icons(Gui())) i->ShowDoubleJumpAbility(_value);
}

void PauseMenu::ShowClimbAbility(bool _value) {
    if (auto* i = Icons(Gui())) i->ShowClimbAbility(_value);
}

void PauseMenu::ShowSkidAbility(bool _value) {
    if (auto* i = Icons(Gui())) i->ShowSkidAbility(_value);
}

void PauseMenu::ActiveDoubleJumpAbility(bool _value) {
    if (auto* i = Icons(Gui())) i->ActiveDoubleJump(_value);
}

void PauseMenu::ActiveClimbAbility(bool _value) {
    if (auto* i = Icons(Gui())) i->ActiveClimb(_value);
}

void PauseMenu::ActiveSkidAbility(bool _value) {
    if (auto* i = Icons(Gui())) i->ActiveSkid(_value);
}

void PauseMenu::Stop() {
    const AnalyticsManager* a = AnalyticsManager::sharedInstance;
    // The controls are blocked only while no death has been counted; without analytics the try
    // counts as the first.
    if (!a || a->Deads() == 0) m_stopHold.Take();
    if (auto* g = Gui()) g->Stop();
}

void PauseMenu::Resume() {
    // Released whether or not Stop took the hold, and before the GUI lookup, so the controls come
    // back even without a controller.
    m_stopHold.Release();
    if (auto* g = Gui()) g->Resume();
}

}  // namespace ozla
