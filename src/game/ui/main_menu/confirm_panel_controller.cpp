#include "game/ui/main_menu/confirm_panel_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/scenes.hpp"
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

void ConfirmPanelController::HoldPause(bool _hold) {
    m_holdsPause = _hold;
    engine::Time::SetTimeScale(_hold ? 0.f : 1.f);
}

void ConfirmPanelController::OnDisable() {}
void ConfirmPanelController::OnDestroy() {}

void ConfirmPanelController::ShowConfirmPanel(bool _value) {
    if (_value) HoldPause(true);
    entity().SetActive(_value);
}

void ConfirmPanelController::Cancel() {
    HoldPause(false);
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
    HoldPause(false);
    Scenes* scenes = Scenes::sharedInstance;
    const bool extra = scenes && scenes->WorldTypeOf(scenes->ActualLevel().first) == WorldType::DeruzeBox;
    const char* target = extra ? "CajonSastre" : "Mapa";
    if (engine::Engine* e = engine::Engine::Current()) {
        e->scenes().LoadScene(target);
    }
}

void ConfirmPanelController::ReturnToMapCongrats() {
    HoldPause(false);
    if (Scenes::sharedInstance) Scenes::sharedInstance->NextScene(true);
}

void ConfirmPanelController::ReturnToMainMenu() {
    Play("Accept");
    HoldPause(false);
    ReportExit();
    if (Scenes::sharedInstance) Scenes::sharedInstance->BackToMenu();
}

void ConfirmPanelController::ReturnToAlbum() {
    Play("Accept");
    HoldPause(false);
    if (Scenes::sharedInstance) Scenes::sharedInstance->BackToAlbum();
}

void ConfirmPanelController::ResetActualProgress() {
    Play("Accept");
    HoldPause(false);
    if (Scenes::sharedInstance) AutoSaveController::SharedInstance().RemoveActualInfo(Scenes::sharedInstance->GetWorldInfo());
    if (engine::Engine* e = engine::Engine::Current()) e->scenes().LoadScene("MainMenu");
}

}  // namespace ozla
