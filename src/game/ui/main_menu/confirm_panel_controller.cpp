#include "game/ui/main_menu/confirm_panel_controller.hpp"

#include "engine/core/engine.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/framework/dissolve_panel_controller.hpp"
#include "game/ui/pause/pause_menu_gui_controller.hpp"

namespace ozla {

namespace {

void Play(const char* _sound) {
    if (SoundManager::SharedInstance) SoundManager::SharedInstance->PlaySound(_sound, true);
}

void ReportExit() {
    if (AnalyticsManager::sharedInstance) AnalyticsManager::sharedInstance->ExitLevel();
}

}  // namespace

// Leaving the stage: the sweep or scene change that follows needs time to run. The dialog lets go of its pause;
// the pause screen under it goes with the stage.
void ConfirmPanelController::LeaveStage() { m_pause.Release(); }

void ConfirmPanelController::ShowConfirmPanel(bool _value) {
    if (_value) m_pause.Set(0.f);
    entity().SetActive(_value);
}

void ConfirmPanelController::Cancel() {
    m_pause.Release();
    Play("Cancel");
    m_isStageComplete = false;
    entity().SetActive(false);
}

void ConfirmPanelController::ReturnToMap() {
    ReportExit();
    Scenes* scenes = Scenes::sharedInstance;
    PauseMenuGUIController* gui = PauseMenuGUIController::sharedInstance;
    // With nothing to show the photo on, the dialog would close on a paused game with nothing on screen.
    if (scenes && scenes->PhotoUnlock() && gui && gui->ShowFeatherUnlockPanel(true, [this] { ReturnToMapWithEffect(); })) {
        scenes->SetPhotoUnlock(false);
        entity().SetActive(false);
    } else {
        if (scenes) scenes->SetPhotoUnlock(false);
        ReturnToMapWithEffect();
    }
    LevelProperties::RecolectableFlag = false;
    LevelProperties::RecolectableFlag2 = false;
}

void ConfirmPanelController::ReturnToMapWithEffect() {
    Play("Accept");
    if (m_isStageComplete) {
        ReturnToMapCongrats();
        return;
    }
    LeaveStage();
    Scenes* scenes = Scenes::sharedInstance;
    const bool extra = scenes && scenes->WorldTypeOf(scenes->ActualLevel().first) == WorldType::DeruzeBox;
    if (DissolvePanelController* overlay = DissolvePanelController::sharedInstance) overlay->SetInvertEffect(true);
    // A story stage's sweep runs on game time; while something else still pauses the game it runs on the real
    // clock instead, or it would never end.
    DissolvePanelController::LoadSceneCovered(extra ? "CajonSastre" : "Mapa", extra || TimeScaleHolds::PauseHeld());
}

void ConfirmPanelController::ReturnToMapCongrats() {
    LeaveStage();
    if (Scenes::sharedInstance) Scenes::sharedInstance->NextScene(true);
}

void ConfirmPanelController::ReturnToMainMenu() {
    Play("Accept");
    LeaveStage();
    ReportExit();
    if (Scenes::sharedInstance) Scenes::sharedInstance->BackToMenu();
}

void ConfirmPanelController::ReturnToAlbum() {
    Play("Accept");
    LeaveStage();
    if (Scenes::sharedInstance) Scenes::sharedInstance->BackToAlbum();
}

void ConfirmPanelController::ResetActualProgress() {
    Play("Accept");
    LeaveStage();
    if (Scenes::sharedInstance) AutoSaveController::SharedInstance().RemoveActualInfo(Scenes::sharedInstance->GetWorldInfo());
    if (engine::Engine* e = engine::Engine::Current()) e->scenes().LoadScene("MainMenu");
}

}  // namespace ozla
