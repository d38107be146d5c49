/*
 * Describes four stage-end components to the type registry, each under a string name with its data
 * members as fields and some of its methods as ops. Member pointers tie the strings to the code,
 * so renaming a member breaks the build here, while its string stays as it is until changed by
 * hand.
 */
#include "game/ui/stage_end/stage_end_types.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/framework/panels_animation.hpp"
#include "game/ui/main_menu/confirm_panel_controller.hpp"
#include "game/ui/stage_end/congrats_panel_controller.hpp"
#include "game/ui/stage_end/feather_unlock_panel.hpp"
#include "game/ui/stage_end/photo_unlock_panel_controller.hpp"
#include "game/ui/stage_end/stage_complete_panel_controller.hpp"

namespace ozla {

void RegisterStageEndTypes(engine::TypeRegistry& r) {
    using S = StageCompletePanelController;
    // The pause hold and the feather routine's handle are left out, being state the panel makes
    // for itself as it runs. A value given to m_Level lasts until Start, which overwrites it.
    r.AddComponent<S>("StageCompletePanelController")
        .Field("m_titleText", &S::m_titleText)
        .Field("m_nameText", &S::m_nameText)
        .Field("m_isPausePanel", &S::m_isPausePanel)
        .Field("m_mapButtonSprite", &S::m_mapButtonSprite)
        .Field("m_worldSprite", &S::m_worldSprite)
        .Field("m_deruzeSprite", &S::m_deruzeSprite)
        .Field("m_featherAnimator", &S::m_featherAnimator)
        .Field("m_photoUnlockPanel", &S::m_photoUnlockPanel)
        .Field("m_confirmPanel", &S::m_confirmPanel)
        .Field("m_Level", &S::m_Level)
        .Op("LoadNextScene", &S::LoadNextScene)
        .Op("Retry", &S::Retry)
        .Op("ReturnToMap", &S::ReturnToMap)
        .Op("ReturnMapButton", &S::ReturnMapButton)
        .Op("ShowPhotoPanel", &S::ShowPhotoPanel)
        .Op("FeatherAnimation", &S::FeatherAnimation)
        .Op("StopFeatherAnimation", &S::StopFeatherAnimation)
        .Op("PlayStageCompleteSound", &S::PlayStageCompleteSound);
    // The field m_option and the op SetOption write the same member, so the later write wins;
    // ShowPhotoPanel sets it just before it shows the panel.
    r.AddComponent<PhotoUnlockPanelController>("PhotoUnlockPanelController")
        .Field("m_stagePanel", &PhotoUnlockPanelController::m_stagePanel)
        .Field("m_confirmPanel", &PhotoUnlockPanelController::m_confirmPanel)
        .Field("m_option", &PhotoUnlockPanelController::m_option)
        .Field("m_photoImage", &PhotoUnlockPanelController::m_photoImage)
        .Field("m_photoSprites", &PhotoUnlockPanelController::m_photoSprites)
        .Op("SetOption", &PhotoUnlockPanelController::SetOption)
        .Op("Continue", &PhotoUnlockPanelController::Continue);
    // Has no fields to fill in, just the one op.
    r.AddComponent<FeatherUnlockPanel>("FeatherUnlockPanel").Op("AcceptButton", &FeatherUnlockPanel::AcceptButton);
    r.AddComponent<CongratsPanelController>("CongratsPanelController")
        .Field("m_okButton", &CongratsPanelController::m_okButton)
        .Field("m_timeToAppear", &CongratsPanelController::m_timeToAppear)
        .Field("m_event", &CongratsPanelController::m_event)
        .Op("ReturnToMainMenu", &CongratsPanelController::ReturnToMainMenu);
}

}  // namespace ozla
