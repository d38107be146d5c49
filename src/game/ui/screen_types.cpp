#include "game/ui/screen_types.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "game/ui/framework/back_button_controller.hpp"
#include "game/ui/framework/button_icon_controller.hpp"
#include "game/ui/framework/dissolve_hud_controller.hpp"
#include "game/ui/framework/dissolve_panel_controller.hpp"
#include "game/ui/framework/first_button_controller.hpp"
#include "game/ui/framework/main_menu_button.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"
#include "game/ui/framework/panels_animation.hpp"
#include "game/ui/framework/slider_controller.hpp"
#include "game/ui/hud/abilities_controller.hpp"
#include "game/ui/hud/abilities_panel_controller.hpp"
#include "game/ui/pause/pause_menu.hpp"
#include "game/ui/stage_end/histoty_complete_panel.hpp"
#include "game/ui/stage_end/stage_end_types.hpp"

namespace ozla {

namespace {

void RegisterFramework(engine::TypeRegistry& r) {
    r.AddComponent<PanelsAnimation>("PanelsAnimation")
        .Op("ShowPanel", &PanelsAnimation::ShowPanel)
        .Op("FadeInAnimation", &PanelsAnimation::FadeInAnimation)
        .Op("FadeOutAnimation", &PanelsAnimation::FadeOutAnimation)
        .Op("StopCoroutine", &PanelsAnimation::StopCoroutine);
    r.AddComponent<MainMenuPanelsController_StandAlone>("MainMenuPanelsController_StandAlone")
        .Field("m_blockBackButton", &MainMenuPanelsController_StandAlone::m_blockBackButton)
        .Op("RemovePanel", static_cast<void (MainMenuPanelsController_StandAlone::*)()>(&MainMenuPanelsController_StandAlone::RemovePanel))
        .Op("RemoveLastPanel", &MainMenuPanelsController_StandAlone::RemoveLastPanel)
        .Op("RemoveFirsPanel", &MainMenuPanelsController_StandAlone::RemoveFirsPanel)
        .Op("RemoveDelayPanel", &MainMenuPanelsController_StandAlone::RemoveDelayPanel)
        .Op("EndGame", &MainMenuPanelsController_StandAlone::EndGame)
        .Op("SetBlockBackButton", &MainMenuPanelsController_StandAlone::SetBlockBackButton);
    r.AddComponent<DissolvePanelController>("DissolvePanelController")
        .Field("m_invertEffect", &DissolvePanelController::m_invertEffect)
        .Field("m_initialValue", &DissolvePanelController::m_initialValue)
        .Field("m_finalValue", &DissolvePanelController::m_finalValue)
        .Field("m_timeToDissapear", &DissolvePanelController::m_timeToDissapear)
        .Op("InitEffect", static_cast<void (DissolvePanelController::*)()>(&DissolvePanelController::InitEffect))
        .Op("DestroyPanel", &DissolvePanelController::DestroyPanel)
        .Op("StopEffect", &DissolvePanelController::StopEffect)
        .Op("ActivePanel", &DissolvePanelController::ActivePanel)
        .Op("SetInvertEffect", &DissolvePanelController::SetInvertEffect);
    r.AddComponent<DissolveHUDController>("DissolveHUDController")
        .Op("DissolveHUD", &DissolveHUDController::DissolveHUD)
        .Op("UnsolveHUD", &DissolveHUDController::UnsolveHUD);
    r.AddComponent<MainMenuButton>("MainMenuButton")
        .Op("RemoveLastPanel", &MainMenuButton::RemoveLastPanel)
        .Op("HideButton", &MainMenuButton::HideButton)
        .Op("StopHideCoroutine", &MainMenuButton::StopHideCoroutine);
    r.AddComponent<MainMenuAcceptButtonController>("MainMenuAcceptButtonController").Base<MainMenuButton>();
    r.AddComponent<MainMenuBackButtonController>("MainMenuBackButtonController").Base<MainMenuButton>();
    r.AddComponent<SliderController>("SliderController")
        .Field("m_isMusicVolume", &SliderController::m_isMusicVolume)
        .Op("ShowSlider", &SliderController::ShowSlider)
        .Op("UpdateMusicValue", &SliderController::UpdateMusicValue)
        .Op("StopSliderCoroutine", &SliderController::StopSliderCoroutine);
    r.AddComponent<FirstButtonController>("FirstButtonController")
        .Field("m_firstButton", &FirstButtonController::m_firstButton)
        .Op("SelectButton", &FirstButtonController::SelectButton)
        .Op("SetFirstButton", &FirstButtonController::SetFirstButton);
    r.AddComponent<ButtonIconController>("ButtonIconController")
        .Field("m_keyboardIcon", &ButtonIconController::m_keyboardIcon)
        .Field("m_gamepadIcon", &ButtonIconController::m_gamepadIcon);
    r.AddComponent<BackButtonController>("BackButtonController").Op("ReturnToMainMenu", &BackButtonController::ReturnToMainMenu);
}

void RegisterScreens(engine::TypeRegistry& r) {
    r.AddComponent<AbilitiesController>("AbilitiesController")
        .Base<DissolveHUDController>()
        .Field("m_image", &AbilitiesController::m_image)
        .Field("m_animator", &AbilitiesController::m_animator)
        .Op("ActiveAbility", &AbilitiesController::ActiveAbility)
        .Op("ActiveAbilityAnimation", &AbilitiesController::ActiveAbilityAnimation);
    r.AddComponent<AbilitiesPanelController>("AbilitiesPanelController")
        .Field("m_SkidImage", &AbilitiesPanelController::m_SkidImage)
        .Field("m_ClimbImage", &AbilitiesPanelController::m_ClimbImage)
        .Field("m_DoubleJumpImage", &AbilitiesPanelController::m_DoubleJumpImage)
        .Op("ActiveDoubleJump", &AbilitiesPanelController::ActiveDoubleJump)
        .Op("ActiveClimb", &AbilitiesPanelController::ActiveClimb)
        .Op("ActiveSkid", &AbilitiesPanelController::ActiveSkid)
        .Op("ShowDoubleJumpAbility", &AbilitiesPanelController::ShowDoubleJumpAbility)
        .Op("ShowClimbAbility", &AbilitiesPanelController::ShowClimbAbility)
        .Op("ShowSkidAbility", &AbilitiesPanelController::ShowSkidAbility)
        .Op("DissolveHUD", &AbilitiesPanelController::DissolveHUD);
    r.AddComponent<HistotyCompletePanel>("HistotyCompletePanel");
    r.AddComponent<PauseMenu>("PauseMenu")
        .Field("m_FirstSentenceTime", &PauseMenu::m_FirstSentenceTime)
        .Field("m_TimeBetweenSentences", &PauseMenu::m_TimeBetweenSentences)
        .Field("m_RepeatSentencesAfterDead", &PauseMenu::m_RepeatSentencesAfterDead)
        .Field("m_StartSentenceAtBegining", &PauseMenu::m_StartSentenceAtBegining)
        .Field("m_EndPhraseEvent", &PauseMenu::m_EndPhraseEvent)
        .Field("m_EndSentenceEvent", &PauseMenu::m_EndSentenceEvent)
        .Op("ShowCompleteStagePanel", &PauseMenu::ShowCompleteStagePanel);
}

}  // namespace

void RegisterScreenTypes() {
    auto& r = engine::TypeRegistry::Get();
    RegisterFramework(r);
    RegisterScreens(r);
    RegisterStageEndTypes(r);
}

}  // namespace ozla
