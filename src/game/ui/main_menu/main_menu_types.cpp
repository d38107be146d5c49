/*
 * Enters the main menu's component types in the engine's type registry, so that scene data can
 * refer to them by string. Each chain ties a type name to member pointers: fields become settable
 * by name and operations callable by name. One function does it all, and a check on a single type
 * at the top turns repeated calls into no-ops.
 */
#include "game/ui/main_menu/main_menu_types.hpp"

#include "engine/core/registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/localization_text.hpp"
#include "game/ui/main_menu/advice_panel.hpp"
#include "game/ui/main_menu/advice_panel_controller.hpp"
#include "game/ui/main_menu/confirm_panel_controller.hpp"
#include "game/ui/main_menu/controls_panel.hpp"
#include "game/ui/main_menu/controls_panel_stand_alone.hpp"
#include "game/ui/main_menu/gui_flavour.hpp"
#include "game/ui/main_menu/main_menu.hpp"
#include "game/ui/main_menu/main_menu_panels_controller.hpp"

namespace ozla {

void RegisterMainMenuTypes() {
    auto& r = engine::TypeRegistry::Get();
    // MainMenu stands for the whole set: once it is found, nothing below runs. A new type
    // therefore belongs after this check, and MainMenu has to stay registered here for the check
    // to work.
    if (r.Find(typeid(MainMenu))) return;
    // The strings are separate from the C++ identifiers. Renaming a member changes only the
    // pointer expression, while data that uses the old string depends on the string staying as it
    // is.
    r.AddComponent<MainMenu>("MainMenu")
        .Field("m_EmpezarAventuraButton", &MainMenu::m_EmpezarAventuraButton)
        .Field("m_DeruzeBoxText", &MainMenu::m_DeruzeBoxText)
        .Field("m_deruzeBoxButton", &MainMenu::m_deruzeBoxButton)
        .Field("m_historyCompletePanel", &MainMenu::m_historyCompletePanel)
        .Field("m_CandadoDeruzesBox", &MainMenu::m_CandadoDeruzesBox)
        .Field("m_DeruzeBoxInactivePanel", &MainMenu::m_DeruzeBoxInactivePanel)
        .Field("m_OnStartEvent", &MainMenu::m_OnStartEvent)
        .Field("m_NewAventure", &MainMenu::m_NewAventure)
        .Op("ContinuarAventura", &MainMenu::ContinuarAventura)
        .Op("CajonDeSastre", &MainMenu::CajonDeSastre)
        .Op("AlbumDeFotos", &MainMenu::AlbumDeFotos)
        .Op("ShowCredits", &MainMenu::ShowCredits)
        .Op("ShowCongrats", &MainMenu::ShowCongrats);

    using MP = MainMenuPanelsController;
    // ShowMainMenuPanel and ShowOptionsPanel each have a form without arguments too, so their bare
    // address names no single function and the cast selects one.
    r.AddComponent<MP>("MainMenuPanelsController")
        .Field("m_mainMenuPanel", &MP::m_mainMenuPanel)
        .Field("m_optionsPanel", &MP::m_optionsPanel)
        .Field("m_congratsPanel", &MP::m_congratsPanel)
        .Field("m_optionsButton", &MP::m_optionsButton)
        .Field("m_creditsButton", &MP::m_creditsButton)
        // One operation per name: scene data passes the flag to the bool forms.
        .Op("ShowMainMenuPanel", static_cast<void (MP::*)(bool)>(&MP::ShowMainMenuPanel))
        .Op("HideMainMenuPanel", &MP::HideMainMenuPanel)
        .Op("ShowOptionsPanel", static_cast<void (MP::*)(bool)>(&MP::ShowOptionsPanel))
        .Op("HideOptionsPanel", &MP::HideOptionsPanel)
        .Op("ShowCongratsPanel", &MP::ShowCongratsPanel)
        .Op("ShowOptionsButton", &MP::ShowOptionsButton)
        .Op("ShowCreditsButton", &MP::ShowCreditsButton)
        .Op("CheckCongrats", &MP::CheckCongrats);

    // These operations are passed without a cast, which works only while each name has one form.
    // Adding an overload to one of them calls for a cast like those used for the panels
    // controller.
    r.AddComponent<ControlsPanel>("ControlsPanel")
        .Field("m_StartOnAwake", &ControlsPanel::m_StartOnAwake)
        .Field("m_timeToDissapear", &ControlsPanel::m_timeToDissapear)
        .Field("m_controlImage", &ControlsPanel::m_controlImage)
        .Field("m_timer", &ControlsPanel::m_timer)
        .Field("m_OnStartEvent", &ControlsPanel::m_OnStartEvent)
        .Field("m_OnEndEvent", &ControlsPanel::m_OnEndEvent)
        .Op("Play", &ControlsPanel::Play)
        .Op("StartSequence", &ControlsPanel::StartSequence)
        .Op("EndSequence", &ControlsPanel::EndSequence)
        .Op("ShowPanel", &ControlsPanel::ShowPanel);

    // A type of its own in the registry, sharing no field or operation name with ControlsPanel.
    r.AddComponent<ControlsPanel_StandAlone>("ControlsPanel_StandAlone")
        .Field("m_keyboardPanel", &ControlsPanel_StandAlone::m_keyboardPanel)
        .Field("m_gamepadPanel", &ControlsPanel_StandAlone::m_gamepadPanel)
        .Field("m_localizationText", &ControlsPanel_StandAlone::m_localizationText)
        .Op("ChangePanel", &ControlsPanel_StandAlone::ChangePanel);

    using CP = ConfirmPanelController;
    r.AddComponent<CP>("ConfirmPanelController")
        .Field("m_isStageComplete", &CP::m_isStageComplete)
        .Op("ShowConfirmPanel", &CP::ShowConfirmPanel)
        .Op("Cancel", &CP::Cancel)
        .Op("ReturnToMap", &CP::ReturnToMap)
        .Op("ReturnToMapWithEffect", &CP::ReturnToMapWithEffect)
        .Op("ReturnToMapCongrats", &CP::ReturnToMapCongrats)
        .Op("ReturnToMainMenu", &CP::ReturnToMainMenu)
        .Op("ReturnToAlbum", &CP::ReturnToAlbum)
        .Op("ResetActualProgress", &CP::ResetActualProgress)
        .Op("SetStageComplete", &CP::SetStageComplete);

    // Registered by name alone, with no field or operation.
    r.AddComponent<AdvicePanel>("AdvicePanel");

    // ShowConfirmPanel is also an operation of ConfirmPanelController; each registration binds the
    // name to its own class.
    r.AddComponent<AdvicePanelController>("AdvicePanelController")
        .Op("ShowConfirmPanel", &AdvicePanelController::ShowConfirmPanel)
        .Op("Accept", &AdvicePanelController::Accept);

    r.AddComponent<GuiFlavour>("GuiFlavour")
        .Field("m_touchOnly", &GuiFlavour::m_touchOnly)
        .Field("m_desktopOnly", &GuiFlavour::m_desktopOnly);
}

}  // namespace ozla
