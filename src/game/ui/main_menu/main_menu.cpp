#include "game/ui/main_menu/main_menu.hpp"

#include "engine/core/log.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/localization/localization_text.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/framework/dissolve_panel_controller.hpp"

namespace ozla {

MainMenu* MainMenu::sharedInstance = nullptr;

namespace {

void PlayMenuSound(const char* _name) {
    if (SoundManager::SharedInstance) SoundManager::SharedInstance->PlaySound(_name, true);
}

// A last world outside the catalogue (a save from another build, a damaged record) starts a new story instead
// of being looked up.
bool HasStoryProgress(int _lastWorld) {
    if (!Scenes::sharedInstance) return _lastWorld != 0;
    const WorldInfo* world = Scenes::sharedInstance->GetWorld(_lastWorld);
    if (!world) {
        engine::Log::Warning("main menu: last world " + std::to_string(_lastWorld) + " is not in the catalogue; starting a new game");
        return false;
    }
    return _lastWorld != 0 || world->worldType() != WorldType::Tutorial;
}

}  // namespace

void MainMenu::Awake() {
    if (!sharedInstance) sharedInstance = this;
}

void MainMenu::OnDestroy() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

void MainMenu::Start() {
    AutoSaveController& store = AutoSaveController::SharedInstance();
    if (store.GetGame100x100Complete() && !store.GetGame100x100CompleteShowed()) ShowCongrats();
    if (engine::Entity* padlock = m_CandadoDeruzesBox.get()) padlock->SetActive(!store.GetHistoryComplete());
    m_NewAventure = !HasStoryProgress(store.GetLastWorld());
    if (LocalizationText* label = m_EmpezarAventuraButton.get()) {
        label->m_Key = m_NewAventure ? "empezar_partida_button" : "continuar_partida_button";
        // The label may not have started yet (its panel comes up after the menu); its own first fill goes by
        // position and would put back the scene's text.
        label->m_LocalizeOnStart = false;
        label->LocalizeText(true);
    }
    m_OnStartEvent.Invoke();
}

void MainMenu::SweepToScene(const std::string& _scene) { DissolvePanelController::LoadSceneCovered(_scene, true); }

void MainMenu::ContinuarAventura() {
    if (!m_NewAventure) {
        SweepToScene("Mapa");
        return;
    }
    if (Scenes::sharedInstance) Scenes::sharedInstance->m_LastHistoryLevel = 0;
    DissolvePanelController::LoadWorldCovered(0, 0, {}, true);
}

void MainMenu::CajonDeSastre() {
    if (AutoSaveController::SharedInstance().GetHistoryComplete()) {
        SweepToScene("CajonSastre");
        PlayMenuSound("Accept");
    } else {
        if (engine::Entity* panel = m_DeruzeBoxInactivePanel.get()) panel->SetActive(true);
        PlayMenuSound("Cancel");
    }
}

void MainMenu::AlbumDeFotos() { SweepToScene("AlbumFotos"); }
void MainMenu::ShowCredits() { SweepToScene("Credits"); }
void MainMenu::ShowCongrats() { SweepToScene("Congrats"); }

}  // namespace ozla
