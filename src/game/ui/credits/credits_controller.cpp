/*
 * Counts the credits' time and leaves once, on a press or when the time is up. Leave picks the
 * next scene from the save: the congratulations if they are due and not yet shown, otherwise the
 * main menu. Each way out has a fallback for when its first means is not there.
 */
#include "game/ui/credits/credits_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/effects/effect_pool.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/framework/dissolve_panel_controller.hpp"

namespace ozla {

namespace {

bool Pressed() {
    const OwnInputManager* input = OwnInputManager::sharedInstance;
    return input && (input->AceptarButton() || input->BackButton() || input->OnTouch());
}

// Returns false when no engine is running or the load fails, so the caller can try something else.
bool LoadInPlace(const char* _name) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return false;
    EffectPool::GetAllObjectsAsChildren();
    return e->scenes().LoadScene(_name);
}

}  // namespace

void CreditsController::Start() { l_timer = 0.f; }

void CreditsController::Update() {
    if (m_finished) return;
    const bool pressed = Pressed();
    l_timer += engine::Time::deltaTime();
    // With a duration of 1 and frames of 0.25 s, the fourth Update leaves.
    if (pressed || l_timer >= m_CreditsDuration) Leave();
}

void CreditsController::Leave() {
    // Set before any load is asked for, so later Updates cannot leave a second time.
    m_finished = true;
    const AutoSaveController& save = AutoSaveController::SharedInstance();
    // The congratulations are reached from here: the credits scene holds no main menu to hand them to. The scene's
    // overlay covers the change on real time when there is one.
    if (save.GetGame100x100Complete() && !save.GetGame100x100CompleteShowed()) {
        if (DissolvePanelController* overlay = DissolvePanelController::sharedInstance; overlay && overlay->isActiveAndEnabled()) {
            EffectPool::GetAllObjectsAsChildren();
            DissolvePanelController::LoadSceneCovered("Congrats", true);
            return;
        }
        // A failed load falls through to the main menu, so the player is not left on finished
        // credits.
        if (LoadInPlace("Congrats")) return;
        engine::Log::Error("CreditsController: the scene \"Congrats\" cannot be loaded; going to the main menu");
    }
    if (Scenes::sharedInstance) Scenes::sharedInstance->BackToMenu();
    else if (!LoadInPlace("MainMenu")) engine::Log::Error("CreditsController: the scene \"MainMenu\" cannot be loaded");
}

}  // namespace ozla
