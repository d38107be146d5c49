#include "game/progress/loading_screen_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "game/audio/music_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/localization/localization_manager.hpp"

namespace ozla {

namespace {
constexpr const char* kManagersScene = "ThingsToLoad";
}

float LoadingScreenController::Progress() const {
    return (static_cast<float>(l_Flag1) + static_cast<float>(l_Flag2) + static_cast<float>(l_Flag3) + static_cast<float>(l_Flag4)) / 4.f;
}

void LoadingScreenController::Start() {
    engine::SceneManager& sm = engine::Engine::Current()->scenes();
    m_listenerToken = sm.AddSceneLoadedListener([self = engine::Ref<LoadingScreenController>(this)](engine::Scene& _scene, engine::LoadSceneMode) {
        LoadingScreenController* me = self.get();
        if (!me || _scene.name() != kManagersScene) return;
        engine::Engine::Current()->scenes().RemoveSceneLoadedListener(me->m_listenerToken);
        me->m_listenerToken = 0;
        me->StartRoutine(me->LoadNewScene());
    });
    sm.LoadSceneAsync(kManagersScene, engine::LoadSceneMode::Additive);
    engine::Application::SetTargetFrameRate(60);
}

void LoadingScreenController::OnDestroy() {
    if (m_listenerToken != 0)
        if (engine::Engine* e = engine::Engine::Current()) e->scenes().RemoveSceneLoadedListener(m_listenerToken);
    m_listenerToken = 0;
}

bool LoadingScreenController::UpdateFlags() {
    // This build has no shadow system to wait for.
    l_Flag1 = true;
    l_Flag2 = !LocalizationManager::sharedInstance || LocalizationManager::sharedInstance->m_IsReady;
    l_Flag3 = !SoundManager::SharedInstance || SoundManager::SharedInstance->m_Loaded;
    l_Flag4 = !MusicManager::sharedInstance || MusicManager::sharedInstance->m_Loaded;
    return l_Flag2 && l_Flag3 && l_Flag4;
}

engine::Routine LoadingScreenController::LoadNewScene() {
    while (!UpdateFlags()) co_await engine::NextFrame{};
    co_await engine::WaitSeconds{3.f};
    engine::SceneManager& sm = engine::Engine::Current()->scenes();
    auto op = sm.LoadSceneAsync(1, engine::LoadSceneMode::Additive);
    while (!op->isDone()) co_await engine::NextFrame{};
    if (!op->succeeded()) engine::Log::Error("loading screen: the first scene of the game (build index 1) could not be loaded");
    sm.UnloadSceneAsync(kManagersScene);
    // Last: this component goes with its scene.
    sm.UnloadSceneAsync("LoadScreen");
}

}  // namespace ozla
