#include "game/assist/show_me.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/input/input_system.hpp"
#include "engine/io/file_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/assist/show_me_marks.hpp"
#include "game/player/player.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/scenes.hpp"

namespace ozla {

namespace {

enum class Phase { Idle, Loading, Playing, Returning };

struct State {
    Phase phase = Phase::Idle;
    std::string scene;
    engine::Replay replay;
    int listener = -1;
    engine::SceneManager* manager = nullptr;
    engine::Engine* engine = nullptr;
};

State& S() {
    static State s;
    return s;
}

engine::InputSystem* Input() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->GetSystem<engine::InputSystem>() : nullptr;
}

void Unlisten() {
    State& s = S();
    if (s.listener >= 0 && s.manager && s.engine == engine::Engine::Current()) s.manager->RemoveSceneLoadedListener(s.listener);
    s.listener = -1;
    s.manager = nullptr;
}

void OnStageLoaded(engine::Scene& _scene) {
    State& s = S();
    if (_scene.name() != s.scene) return;
    if (s.phase == Phase::Returning) {
        s.phase = Phase::Idle;
        Unlisten();
        return;
    }
    if (s.phase == Phase::Playing) {
        // The stage came back without reaching its exit (a death): the rest of the solution would be out of step.
        engine::Log::Warning("show me: the stage restarted before its exit; the player takes over");
        ShowMe::Stop();
        return;
    }
    if (s.phase != Phase::Loading) return;
    engine::InputSystem* input = Input();
    if (!input) {
        ShowMe::Stop();
        return;
    }
    s.phase = Phase::Playing;
    input->StartPlayback(s.replay);
    for (engine::Entity* root : _scene.GetRootGameObjects())
        if (Player* p = root->GetComponentInChildren<Player>(true)) {
            p->entity().AddComponent<ShowMeMarks>();
            break;
        }
}

}  // namespace

std::optional<engine::Replay> ShowMe::Solution(const std::string& _stageScene, const char* _route) {
    engine::Engine* e = engine::Engine::Current();
    if (!e || _stageScene.empty()) return std::nullopt;
    const std::string path = e->files().AssetFile("scenes/solutions/" + _stageScene + "." + _route + ".replay");
    // Only a stage that has a stored solution is shown; Replay::Load would log a missing file as an error.
    if (!engine::FileSystem::Exists(path)) return std::nullopt;
    auto stored = engine::Replay::Load(path);
    if (!stored) return std::nullopt;
    // A solution counts frames from the first frame after the stage scene was loaded; here the scene wakes in
    // the frame its load completes, which is that first frame, so playback (from the next frame) starts one later.
    engine::Replay shifted;
    shifted.SetScreenSize(stored->screenWidth(), stored->screenHeight());
    for (const auto& ev : stored->events()) shifted.Add(ev.frame > 0 ? ev.frame - 1 : 0, ev.event);
    const std::uint32_t frames = stored->frameCount();
    shifted.SetEndFrame(frames > 0 ? frames - 1 : 0);
    return shifted;
}

namespace {

std::string RunningStageScene() {
    engine::Engine* e = engine::Engine::Current();
    Scenes* scenes = Scenes::sharedInstance;
    return e && scenes ? e->scenes().NameOfBuildIndex(scenes->m_ActualScene) : std::string();
}

}  // namespace

bool ShowMe::HasSolution(bool _featherRoute) {
    engine::Engine* e = engine::Engine::Current();
    const std::string scene = RunningStageScene();
    return e && !scene.empty() &&
           engine::FileSystem::Exists(e->files().AssetFile("scenes/solutions/" + scene + (_featherRoute ? ".feather" : ".exit") + ".replay"));
}

bool ShowMe::Start(bool _featherRoute) {
    State& s = S();
    Scenes* scenes = Scenes::sharedInstance;
    engine::Engine* e = engine::Engine::Current();
    if (!scenes || !e || s.phase != Phase::Idle) return false;
    const std::string scene = RunningStageScene();
    const char* route = _featherRoute ? "feather" : "exit";
    auto solution = Solution(scene, route);
    if (!solution) {
        engine::Log::Warning(std::string("show me: there is no stored ") + route + " solution for " + (scene.empty() ? std::string("this scene") : scene));
        return false;
    }
    s.scene = scene;
    s.replay = std::move(*solution);
    s.phase = Phase::Loading;
    s.engine = e;
    s.manager = &e->scenes();
    s.listener = s.manager->AddSceneLoadedListener([](engine::Scene& _scene, engine::LoadSceneMode) { OnStageLoaded(_scene); });
    scenes->ResetScene();
    return true;
}

bool ShowMe::Playing() { return S().phase == Phase::Loading || S().phase == Phase::Playing; }

namespace {

// Ends the playback and restarts the stage for the player; whatever the solution held down is let go first, so
// she does not start under a press nobody makes.
bool HandBack() {
    State& s = S();
    if (s.phase != Phase::Playing) return false;
    if (engine::InputSystem* input = Input()) {
        input->StopPlayback();
        input->ReleaseHeld();
    }
    s.phase = Phase::Returning;
    if (Scenes* scenes = Scenes::sharedInstance) scenes->ResetScene();
    else ShowMe::Stop();
    return true;
}

}  // namespace

bool ShowMe::ExitReached() { return HandBack(); }

bool ShowMe::TakeOver() {
    if (S().phase != Phase::Playing) return false;
    engine::Log::Info("show me: the player takes over");
    return HandBack();
}

bool ShowMe::PlayerPressed() {
    const engine::InputSystem* input = Input();
    return S().phase == Phase::Playing && input && input->isPlaying() && input->devicePressedDuringPlayback();
}

void ShowMe::Stop() {
    State& s = S();
    if (s.phase == Phase::Playing)
        if (engine::InputSystem* input = Input()) input->StopPlayback();
    Unlisten();
    s.phase = Phase::Idle;
}

bool ShowMe::ShouldOffer() {
    return !Playing() && AnalyticsManager::sharedInstance && AnalyticsManager::sharedInstance->Deads() >= kDeathsBeforeOffer;
}

}  // namespace ozla
