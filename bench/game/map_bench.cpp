// The world map on a save with the whole story open: building it (loading "Mapa" and its first frame, in which
// the 56 points are copied and set up), one frame while a finger drags the map, and the heap allocations per
// frame while it scrolls. Targets: build at most 25 ms of CPU, a drag frame at most 300 µs, no allocations.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include <glm/vec2.hpp>

#include "alloc_counter.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/touch.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/game_types.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/map/map_controller.hpp"

namespace {

double ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct MapRun {
    std::unique_ptr<engine::Engine> engine;
    engine::InputSystem* input = nullptr;

    MapRun() {
        engine::Log::SetEcho(false);
        ozla::RegisterAllTypes();
        engine::Screen::SetSize(1920, 1080);
        engine::Application::SetSystemLanguage("en");
        const std::string data = (std::filesystem::temp_directory_path() / "ozla-bench-map").string();
        std::filesystem::remove_all(data);
        engine::EngineConfig cfg{.dataPath = data, .lockstep = true, .headless = true};
        if (const char* a = std::getenv("OZLA_ASSETS")) cfg.assetPath = a;
        engine = std::make_unique<engine::Engine>(cfg);
        input = engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
        engine->AddSystem(std::make_unique<engine::PhysicsSystem>())->LoadSettingsFromAssets();
        engine->AddSystem(std::make_unique<engine::AnimationSystem>());
        engine->AddSystem(engine::AudioSystem::Create({.sink = engine::AudioSettings::Null}));
        engine->AddSystem(engine::RenderSystem::Create({.mode = engine::RenderSettings::Null}));
        engine->scenes().LoadScene("ThingsToLoad");
        for (int i = 0; i < 600 && !Ready(); ++i) engine->RunFrames(1);
        // The whole story open, the rocks gone: every point is built and shown.
        ozla::AutoSaveController& save = ozla::AutoSaveController::SharedInstance();
        if (ozla::Scenes* scenes = ozla::Scenes::sharedInstance) {
            const auto& worlds = scenes->GetWorldInfo();
            for (int w = 0; w < static_cast<int>(worlds.size()); ++w)
                if (worlds[w].worldType() != ozla::WorldType::DeruzeBox)
                    for (int s = 0; s < worlds[w].totalScenes(); ++s) {
                        save.UpdateStageUnlockInfo(w, s, true, false);
                        save.UpdateStagePassedInfo(w, s, true, false);
                        save.UpdateStageCollectableInfo(w, s, s % 2 == 0, false);
                    }
        }
        save.UpdateReturnMapUnlock(true, true);
    }
    static bool Ready() {
        return ozla::LocalizationManager::sharedInstance && ozla::LocalizationManager::sharedInstance->m_IsReady &&
               ozla::SoundManager::SharedInstance && ozla::SoundManager::SharedInstance->m_Loaded;
    }
    ozla::MapController* Map() const {
        ozla::MapController* found = nullptr;
        engine->ForEachEntity([&](engine::Entity& _e) {
            if (!found) found = _e.GetComponent<ozla::MapController>();
        });
        return found;
    }
    // Opens the map and lets its first frame (the build) and the clouds' first steps run.
    bool OpenMap() {
        if (!engine->scenes().LoadScene("Mapa")) return false;
        engine->RunFrames(30);
        ozla::MapController* map = Map();
        return map && map->m_Stages.size() == 56;
    }
};

void BM_MapBuild(benchmark::State& _state) {
    MapRun run;
    if (!MapRun::Ready() || !run.OpenMap()) {
        _state.SkipWithError("the map did not come up with 56 points");
        return;
    }
    for (auto _ : _state) {
        const double t0 = ThreadCpu();
        run.engine->scenes().LoadScene("Mapa");
        run.engine->RunFrames(1);
        _state.SetIterationTime(ThreadCpu() - t0);
    }
    ozla::MapController* map = run.Map();
    if (!map || map->m_Stages.size() != 56) _state.SkipWithError("the map was not built");
}
BENCHMARK(BM_MapBuild)->UseManualTime()->Unit(benchmark::kMillisecond);

// A finger held on the map moving 12 px a frame, up and down the road; one frame each.
struct Drag {
    glm::vec2 at{960.f, 300.f};
    float step = 12.f;
    void Begin(engine::InputSystem& _input) { _input.InjectTouch(0, engine::TouchAction::Down, at); }
    void Next(engine::InputSystem& _input) {
        if (at.y > 900.f || at.y < 200.f) step = -step;
        at.y += step;
        _input.InjectTouch(0, engine::TouchAction::Move, at);
    }
};

void BM_MapDragFrame(benchmark::State& _state) {
    MapRun run;
    if (!MapRun::Ready() || !run.OpenMap()) {
        _state.SkipWithError("the map did not come up with 56 points");
        return;
    }
    Drag drag;
    drag.Begin(*run.input);
    for (int i = 0; i < 60; ++i) {
        drag.Next(*run.input);
        run.engine->RunFrames(1);
    }
    const float before = run.Map()->m_scrollRect->verticalNormalizedPosition();
    for (auto _ : _state) {
        drag.Next(*run.input);
        const double t0 = ThreadCpu();
        run.engine->RunFrames(1);
        _state.SetIterationTime(ThreadCpu() - t0);
    }
    if (run.Map()->m_scrollRect->verticalNormalizedPosition() == before) _state.SkipWithError("the drag did not scroll the map");
}
BENCHMARK(BM_MapDragFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Allocations per frame while the map scrolls: 120 frames of dragging, then 120 of gliding on after release.
void BM_MapScrollAllocations(benchmark::State& _state) {
    MapRun run;
    if (!MapRun::Ready() || !run.OpenMap()) {
        _state.SkipWithError("the map did not come up with 56 points");
        return;
    }
    double dragging = 0.0, gliding = 0.0;
    for (auto _ : _state) {
        Drag drag;
        drag.Begin(*run.input);
        for (int i = 0; i < 30; ++i) {
            drag.Next(*run.input);
            run.engine->RunFrames(1);
        }
        long long before = BenchAllocationCount();
        for (int i = 0; i < 120; ++i) {
            drag.Next(*run.input);
            run.engine->RunFrames(1);
        }
        dragging = static_cast<double>(BenchAllocationCount() - before) / 120.0;
        // A quick flick, then the map glides on by itself.
        for (int i = 0; i < 4; ++i) {
            drag.at.y += 60.f;
            run.input->InjectTouch(0, engine::TouchAction::Move, drag.at);
            run.engine->RunFrames(1);
        }
        run.input->InjectTouch(0, engine::TouchAction::Up, drag.at);
        run.engine->RunFrames(2);
        before = BenchAllocationCount();
        run.engine->RunFrames(120);
        gliding = static_cast<double>(BenchAllocationCount() - before) / 120.0;
    }
    _state.counters["allocs_per_frame_dragging"] = dragging;
    _state.counters["allocs_per_frame_gliding"] = gliding;
}
BENCHMARK(BM_MapScrollAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
