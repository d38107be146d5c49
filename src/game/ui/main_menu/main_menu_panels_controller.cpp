/*
 * Opens the menu on either the congratulations panel or the main panel, chosen from flags in the
 * save, and afterwards switches panels and buttons on request through one helper that skips unset
 * references.
 */
#include "game/ui/main_menu/main_menu_panels_controller.hpp"

#include "engine/core/entity.hpp"
#include "game/progress/auto_save_controller.hpp"

namespace ozla {

namespace {
void SetActive(const engine::Ref<engine::Entity>& _entity, bool _value) {
    if (engine::Entity* e = _entity.get()) e->SetActive(_value);
}
}  // namespace

void MainMenuPanelsController::Start() {
    const AutoSaveController& store = AutoSaveController::SharedInstance();
    // An unset congratulations panel makes this false, so the main panel opens rather than an
    // empty menu.
    const bool congrats = store.GetHistoryComplete() && !store.GetCongratsHasShowed() && m_congratsPanel;
    SetActive(m_optionsPanel, false);
    if (congrats) {
        ShowMainMenuPanel(false);
        ShowCongratsPanel(true);
    } else {
        ShowCongratsPanel(false);
        ShowMainMenuPanel(true);
    }
}

void MainMenuPanelsController::ShowMainMenuPanel(bool _value) {
    // Runs for false as well, so hiding the main panel also leaves the options button hidden.
    ShowOptionsButton(false);
    SetActive(m_mainMenuPanel, _value);
}

void MainMenuPanelsController::ShowOptionsPanel(bool _value) { SetActive(m_optionsPanel, _value); }
void MainMenuPanelsController::ShowCongratsPanel(bool _value) { SetActive(m_congratsPanel, _value); }
void MainMenuPanelsController::ShowOptionsButton(bool _value) { SetActive(m_optionsButton, _value); }
void MainMenuPanelsController::ShowCreditsButton(bool _value) { SetActive(m_creditsButton, _value); }

void MainMenuPanelsController::CheckCongrats() { AutoSaveController::SharedInstance().UpdateCongratsShow(true, false); }

}  // namespace ozla
