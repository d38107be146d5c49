/*
 * Describes the screens' component classes to the engine's type registry by pairing strings with
 * pointers to their data members and methods. RegisterScreenTypes fetches the shared registry and
 * passes it by reference from group to group: the panel framework, the HUD and pause screens, the
 * hints, then the stage-end types. Each AddComponent call opens a chain, and the Base, Field and
 * Op calls after it describe that one type up to the semicolon. Within these groups a base class
 * is registered before the classes that name it, which also ties the order of the groups together.
 */
#include "game/ui/screen_types.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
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
#include "game/ui/hud/hud_panel.hpp"
#include "game/ui/hud/stage_hud_panel.hpp"
#include "game/ui/pause/feather_pause_controller.hpp"
#include "game/ui/pause/memory_sentence_controller.hpp"
#include "game/ui/pause/pause_menu.hpp"
#include "game/ui/pause/pause_menu_gui_controller_mobile.hpp"
#include "game/ui/pause/pause_menu_gui_controller_stand_alone.hpp"
#include "game/ui/pause/pause_panel.hpp"
#include "game/ui/pause/sentence_dissolve.hpp"
#include "game/ui/stage_end/histoty_complete_panel.hpp"
#include "game/ui/tutorial/tutorial_hint_volumes.hpp"
#include "game/ui/tutorial/tutorial_panel_controller.hpp"
#include "game/ui/stage_end/stage_end_types.hpp"

namespace ozla {

namespace {

// The compiler checks the member pointers here but not the strings. Renaming a member breaks the
// build until its pointer is updated, while a changed string still compiles and silently registers
// another name. The members also have to stay accessible from a free function, so making one
// private stops this from compiling.
void RegisterFramework(engine::TypeRegistry& r) {
    // ShowPanel has C++ callers besides this entry: PhotoUnlockPanelController::Continue calls it
    // with true on a panel that reports IsShown. A change to its parameter has to suit both.
    r.AddComponent<PanelsAnimation>("PanelsAnimation")
        .Op("ShowPanel", &PanelsAnimation::ShowPanel)
        .Op("FadeInAnimation", &PanelsAnimation::FadeInAnimation)
        .Op("FadeOutAnimation", &PanelsAnimation::FadeOutAnimation)
        .Op("StopCoroutine", &PanelsAnimation::StopCoroutine);
    // The cast on RemovePanel selects the version without parameters. The address of an overloaded
    // method is ambiguous until a signature is named, so the cast must stay while other overloads
    // exist.
    r.AddComponent<MainMenuPanelsController_StandAlone>("MainMenuPanelsController_StandAlone")
        .Field("m_blockBackButton", &MainMenuPanelsController_StandAlone::m_blockBackButton)
        .Op("RemovePanel", static_cast<void (MainMenuPanelsController_StandAlone::*)()>(&MainMenuPanelsController_StandAlone::RemovePanel))
        .Op("RemoveLastPanel", &MainMenuPanelsController_StandAlone::RemoveLastPanel)
        .Op("RemoveFirsPanel", &MainMenuPanelsController_StandAlone::RemoveFirsPanel)
        .Op("RemoveDelayPanel", &MainMenuPanelsController_StandAlone::RemoveDelayPanel)
        .Op("EndGame", &MainMenuPanelsController_StandAlone::EndGame)
        .Op("SetBlockBackButton", &MainMenuPanelsController_StandAlone::SetBlockBackButton);
    // InitEffect is cast to its parameterless form for the same reason as RemovePanel above.
    // LoadSceneCovered, which CongratsPanelController calls directly to reach the main menu, is
    // not among the ops here.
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
    // Has to stay in this group, or at least ahead of RegisterScreens, because AbilitiesController
    // names this type as its base there.
    r.AddComponent<DissolveHUDController>("DissolveHUDController")
        .Op("DissolveHUD", &DissolveHUDController::DissolveHUD)
        .Op("UnsolveHUD", &DissolveHUDController::UnsolveHUD);
    // Registered before the accept and back buttons, which both build on it.
    r.AddComponent<MainMenuButton>("MainMenuButton")
        .Op("RemoveLastPanel", &MainMenuButton::RemoveLastPanel)
        .Op("HideButton", &MainMenuButton::HideButton)
        .Op("StopHideCoroutine", &MainMenuButton::StopHideCoroutine);
    // The chain holds nothing but the base: this type registers no field or op of its own, so a
    // new one needs its own entry here.
    r.AddComponent<MainMenuAcceptButtonController>("MainMenuAcceptButtonController").Base<MainMenuButton>();
    r.AddComponent<MainMenuBackButtonController>("MainMenuBackButtonController").Base<MainMenuButton>();
    // Music handling is part of this one type, switched by a field, so there is no separate
    // component for a music slider.
    r.AddComponent<SliderController>("SliderController")
        .Field("m_isMusicVolume", &SliderController::m_isMusicVolume)
        .Field("m_alwaysShown", &SliderController::m_alwaysShown)
        .Op("ShowSlider", &SliderController::ShowSlider)
        .Op("UpdateMusicValue", &SliderController::UpdateMusicValue)
        .Op("StopSliderCoroutine", &SliderController::StopSliderCoroutine);
    r.AddComponent<FirstButtonController>("FirstButtonController")
        .Field("m_firstButton", &FirstButtonController::m_firstButton)
        .Op("SelectButton", &FirstButtonController::SelectButton)
        .Op("SetFirstButton", &FirstButtonController::SetFirstButton);
    // Two fields and no ops: this entry offers data to set but nothing to call by name.
    r.AddComponent<ButtonIconController>("ButtonIconController")
        .Field("m_keyboardIcon", &ButtonIconController::m_keyboardIcon)
        .Field("m_gamepadIcon", &ButtonIconController::m_gamepadIcon);
    r.AddComponent<BackButtonController>("BackButtonController").Op("ReturnToMainMenu", &BackButtonController::ReturnToMainMenu);
}

// Called from RegisterScreens, not from RegisterScreenTypes, so the pause types go in after the
// framework and before the hints. The short aliases declared between the chains end with this
// function.
void RegisterPause(engine::TypeRegistry& r) {
    // Eight of these ops, such as StartSentences, Stop and Resume, have namesakes on
    // PauseMenuGUIController below. They are separate entries bound to separate methods, so
    // changing one does not change the other. The HUD dissolve is not among the eight: it is
    // StartDissolveHudEvent here and StartDissolveHud there.
    r.AddComponent<PauseMenu>("PauseMenu")
        .Field("m_FirstSentenceTime", &PauseMenu::m_FirstSentenceTime)
        .Field("m_TimeBetweenSentences", &PauseMenu::m_TimeBetweenSentences)
        .Field("m_RepeatSentencesAfterDead", &PauseMenu::m_RepeatSentencesAfterDead)
        .Field("m_StartSentenceAtBegining", &PauseMenu::m_StartSentenceAtBegining)
        .Field("m_EndPhraseEvent", &PauseMenu::m_EndPhraseEvent)
        .Field("m_EndSentenceEvent", &PauseMenu::m_EndSentenceEvent)
        .Op("StartSentences", &PauseMenu::StartSentences)
        .Op("StartDissolveHudEvent", &PauseMenu::StartDissolveHudEvent)
        .Op("ShowCompleteStagePanel", &PauseMenu::ShowCompleteStagePanel)
        .Op("ShowAbilitiesPanel", &PauseMenu::ShowAbilitiesPanel)
        .Op("ShowOrientationPanel", &PauseMenu::ShowOrientationPanel)
        .Op("ShowHUDPanel", &PauseMenu::ShowHUDPanel)
        .Op("ShowSentencePanel", &PauseMenu::ShowSentencePanel)
        .Op("ShowDoubleJumpAbility", &PauseMenu::ShowDoubleJumpAbility)
        .Op("ShowClimbAbility", &PauseMenu::ShowClimbAbility)
        .Op("ShowSkidAbility", &PauseMenu::ShowSkidAbility)
        .Op("ActiveDoubleJumpAbility", &PauseMenu::ActiveDoubleJumpAbility)
        .Op("ActiveClimbAbility", &PauseMenu::ActiveClimbAbility)
        .Op("ActiveSkidAbility", &PauseMenu::ActiveSkidAbility)
        .Op("Stop", &PauseMenu::Stop)
        .Op("Resume", &PauseMenu::Resume);
    using G = PauseMenuGUIController;
    // The string spells the class name in full because the alias is only a C++ shorthand and never
    // reaches the registry. This entry has to come before the mobile and stand-alone controllers,
    // which name it as their base.
    r.AddComponent<G>("PauseMenuGUIController")
        .Field("m_OzlaSentenceText", &G::m_OzlaSentenceText)
        .Field("m_iconsPanel", &G::m_iconsPanel)
        .Field("m_orientationPanel", &G::m_orientationPanel)
        .Field("m_pausePanel", &G::m_pausePanel)
        .Field("m_optionsPanel", &G::m_optionsPanel)
        .Field("m_confirmPanel", &G::m_confirmPanel)
        .Field("m_completePanel", &G::m_completePanel)
        .Field("m_featherPanel", &G::m_featherPanel)
        .Field("m_mapButtonSprite", &G::m_mapButtonSprite)
        .Field("m_worldSprite", &G::m_worldSprite)
        .Field("m_deruzeSprite", &G::m_deruzeSprite)
        .Field("m_startHint", &G::m_startHint)
        .Op("StartSentences", &G::StartSentences)
        .Op("StartDissolveHud", &G::StartDissolveHud)
        .Op("ShowCompleteStagePanel", &G::ShowCompleteStagePanel)
        .Op("ShowAbilitiesPanel", &G::ShowAbilitiesPanel)
        .Op("ShowOrientationPanel", &G::ShowOrientationPanel)
        .Op("ShowHUDPanel", &G::ShowHUDPanel)
        .Op("ShowSentencePanel", &G::ShowSentencePanel)
        .Op("ShowIconsSentence", &G::ShowIconsSentence)
        .Op("SetOzlaSentenceTextActive", &G::SetOzlaSentenceTextActive)
        .Op("Stop", &G::Stop)
        .Op("Resume", &G::Resume)
        .Op("ShowPausePanel", &G::ShowPausePanel)
        .Op("ShowOptionsPanel", &G::ShowOptionsPanel)
        .Op("ShowConfirmPanel", &G::ShowConfirmPanel)
        .Op("ExitToMap", &G::ExitToMap)
        .Op("ExitMainMenu", &G::ExitMainMenu)
        .Op("LoadNextScene", &G::LoadNextScene)
        .Op("Retry", &G::Retry);
    using M = PauseMenuGUIControllerMobile;
    // Lists only what the mobile controller adds. The shared panels, sprites and ops are described
    // once, on the base entry, so a member common to both platforms belongs there.
    r.AddComponent<M>("PauseMenuGUIControllerMobile")
        .Base<G>()
        .Field("m_pauseButton", &M::m_pauseButton)
        .Field("m_SkidImage", &M::m_SkidImage)
        .Field("m_ClimbImage", &M::m_ClimbImage)
        .Field("m_DoubleJumpImage", &M::m_DoubleJumpImage)
        .Field("m_featherImage", &M::m_featherImage)
        .Field("m_ImageList", &M::m_ImageList)
        .Op("ShowPauseButton", &M::ShowPauseButton)
        .Op("ShowFeatherPanel", &M::ShowFeatherPanel);
    using S = PauseMenuGUIControllerStandAlone;
    // The stand-alone controller adds a single field to the base entry and no ops.
    r.AddComponent<S>("PauseMenuGUIControllerStandAlone").Base<G>().Field("m_hudPanel", &S::m_hudPanel);
    // The cast on ShowSentencePanel picks the version taking a bool, unlike the casts in
    // RegisterFramework, which pick versions without parameters. Changing that parameter's type
    // means changing the cast as well.
    r.AddComponent<SentenceDissolve>("SentenceDissolve")
        .Field("m_initialValue", &SentenceDissolve::m_initialValue)
        .Field("m_finalValue", &SentenceDissolve::m_finalValue)
        .Field("m_timeToAppearPanel", &SentenceDissolve::m_timeToAppearPanel)
        .Field("m_timeToAppearText", &SentenceDissolve::m_timeToAppearText)
        .Field("m_timeToDisappearText", &SentenceDissolve::m_timeToDisappearText)
        .Field("m_timeOffset", &SentenceDissolve::m_timeOffset)
        .Op("ShowSentencePanel", static_cast<void (SentenceDissolve::*)(bool)>(&SentenceDissolve::ShowSentencePanel))
        .Op("ShowSentenceText", &SentenceDissolve::ShowSentenceText)
        .Op("ShowNextPhrase", &SentenceDissolve::ShowNextPhrase);
    r.AddComponent<PausePanel>("PausePanel")
        .Field("m_pauseIcon", &PausePanel::m_pauseIcon)
        .Field("m_featherIcon", &PausePanel::m_featherIcon)
        .Field("m_IconsPanel", &PausePanel::m_IconsPanel)
        .Field("m_titleText", &PausePanel::m_titleText);
    r.AddComponent<FeatherPauseController>("FeatherPauseController")
        .Field("m_NoFeatherImage", &FeatherPauseController::m_NoFeatherImage)
        .Field("m_VioletFeather", &FeatherPauseController::m_VioletFeather)
        .Field("m_GreenFeather", &FeatherPauseController::m_GreenFeather)
        .Field("m_isPausePanel", &FeatherPauseController::m_isPausePanel)
        .Field("m_image", &FeatherPauseController::m_image);
    // The timing names follow this class's own spelling, m_timeToDissapear, whereas
    // SentenceDissolve has m_timeToDisappearText. Copy a name from its own class, not from a
    // similar entry.
    r.AddComponent<MemorySentenceController>("MemorySentenceController")
        .Field("m_timeToStartAppear", &MemorySentenceController::m_timeToStartAppear)
        .Field("m_timeToStartDissapear", &MemorySentenceController::m_timeToStartDissapear)
        .Field("m_timeToAppear", &MemorySentenceController::m_timeToAppear)
        .Field("m_timeToDissapear", &MemorySentenceController::m_timeToDissapear)
        .Field("m_initialValue", &MemorySentenceController::m_initialValue)
        .Field("m_finalValue", &MemorySentenceController::m_finalValue);
}

// Relies on RegisterFramework having run, since the first entry refers to a base registered there.
void RegisterScreens(engine::TypeRegistry& r) {
    // With DissolveHUDController as the base, the DissolveHUD and UnsolveHUD ops are not repeated
    // here.
    r.AddComponent<AbilitiesController>("AbilitiesController")
        .Base<DissolveHUDController>()
        .Field("m_image", &AbilitiesController::m_image)
        .Field("m_animator", &AbilitiesController::m_animator)
        .Op("ActiveAbility", &AbilitiesController::ActiveAbility)
        .Op("ActiveAbilityAnimation", &AbilitiesController::ActiveAbilityAnimation);
    // No base is named for this type, so DissolveHUD is listed as an op of its own, unlike on
    // AbilitiesController. The ability ops are also worded differently from PauseMenu's:
    // ActiveClimb here, ActiveClimbAbility there.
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
    // The bare name is enough: the class only overrides OnDisable, a virtual method that needs no
    // op to be reached. Its entry is here although its source sits with the stage-end panels, so
    // adding it to RegisterStageEndTypes too would register it twice.
    r.AddComponent<HistotyCompletePanel>("HistotyCompletePanel");
    RegisterPause(r);
}

// Covers the stage's HUD panels as well as the tutorial hints.
void RegisterHints(engine::TypeRegistry& r) {
    // The numbers are written by hand, so SliceUp means 1 whatever the C++ enum says. Reordering
    // or inserting enumerators in TutorialType requires the same change here, or the names will
    // select the wrong values.
    r.AddEnum<TutorialType>({{"Tap", 0}, {"SliceUp", 1}, {"SliceDown", 2}});
    r.AddComponent<TutorialPanelController>("TutorialPanelController")
        .Field("m_tutorialType", &TutorialPanelController::m_tutorialType)
        .Field("m_startVisible", &TutorialPanelController::m_startVisible)
        .Field("m_stopTime", &TutorialPanelController::m_stopTime)
        .Field("m_timeToHide", &TutorialPanelController::m_timeToHide)
        .Field("m_blockedTime", &TutorialPanelController::m_blockedTime)
        .Field("m_timeValue", &TutorialPanelController::m_timeValue)
        .Field("m_onStartEvents", &TutorialPanelController::m_onStartEvents)
        .Field("m_onEndEvents", &TutorialPanelController::m_onEndEvents)
        .Field("m_isUnblocked", &TutorialPanelController::m_isUnblocked)
        .Op("SetVisible", &TutorialPanelController::SetVisible)
        .Op("HideTutorialPanel", &TutorialPanelController::HideTutorialPanel)
        .Op("StopTutorialCoroutine", &TutorialPanelController::StopTutorialCoroutine)
        .Op("StartSequence", &TutorialPanelController::StartSequence)
        .Op("EndSequence", &TutorialPanelController::EndSequence)
        .Op("StopTime", &TutorialPanelController::StopTime)
        .Op("SetIsUnblocked", &TutorialPanelController::SetIsUnblocked);
    // One field per hint and no ops, so a further kind of hint needs both a member and a line
    // here.
    r.AddComponent<TutorialHintVolumes>("TutorialHintVolumes")
        .Field("m_jumpHint", &TutorialHintVolumes::m_jumpHint)
        .Field("m_doubleJumpHint", &TutorialHintVolumes::m_doubleJumpHint)
        .Field("m_wallJumpHint", &TutorialHintVolumes::m_wallJumpHint)
        .Field("m_climbHint", &TutorialHintVolumes::m_climbHint)
        .Field("m_duckHint", &TutorialHintVolumes::m_duckHint);
    // Not the same type as HudPanel below: this one has the pause button and the panel animation,
    // that one the text fields and the NextScene op.
    r.AddComponent<StageHUDPanel>("StageHUDPanel")
        .Field("m_pauseButton", &StageHUDPanel::m_pauseButton)
        .Field("m_PanelsAnimation", &StageHUDPanel::m_PanelsAnimation);
    r.AddComponent<HudPanel>("HudPanel")
        .Field("m_LivesText", &HudPanel::m_LivesText)
        .Field("m_LevelText", &HudPanel::m_LevelText)
        .Field("m_snowflakesText", &HudPanel::m_snowflakesText)
        .Op("NextScene", &HudPanel::NextScene);
}

}  // namespace

void RegisterScreenTypes() {
    // The reference matters: plain auto would ask for a copy, and entries added to a copy would
    // not reach the shared registry.
    auto& r = engine::TypeRegistry::Get();
    // Goes first because AbilitiesController, in the next group, builds on a framework type.
    RegisterFramework(r);
    // Brings in the pause types too, through its closing call to RegisterPause.
    RegisterScreens(r);
    RegisterHints(r);
    // Stage-end types have their own registration function, which fills the same registry.
    RegisterStageEndTypes(r);
}

}  // namespace ozla
