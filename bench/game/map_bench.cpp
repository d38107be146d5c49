// The world map on a save with the whole story open: building it (loading "Mapa" and its first frame, in which
// the 56 points are copied and set up), one frame while a finger drags the map, and the heap allocations per
// frame while it scrolls. Targets: build at most 25 ms of CPU, a drag frame at most 300 µs, no allocations.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "bench_game.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/map/map_controller.hpp"

namespace {

struct MapRun : ozla_bench::BenchGame {
    bool ready = false;

    MapRun() : BenchGame({.dataName = "ozla-bench-map"}) {
        ready = LoadManagers();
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
    ozla::MapController* Map() const { return Find<ozla::MapController>(); }
    // Opens the map and lets its first frame (the build) and the clouds' first steps run.
    bool OpenMap() {
        if (!ready || !engine->scenes().LoadScene("Mapa")) return false;
        engine->RunFrames(30);
        ozla::MapController* map = Map();
        return map && map->m_Stages.size() == 56;
    }
};

void BM_MapBuild(benchmark::State& _state) {
    MapRun run;
    if (!run.OpenMap()) {
        _state.SkipWithError("the map did not come up with 56 points");
        return;
    }
    for (auto _ : _state) {
        const double t0 = ozla_bench::ThreadCpu();
        run.engine->scenes().LoadScene("Mapa");
        run.engine->RunFrames(1);
        _state.SetIterationTime(ozla_bench::ThreadCpu() - t0);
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
    if (!run.OpenMap()) {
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
        const double t0 = ozla_bench::ThreadCpu();
        run.engine->RunFrames(1);
        _state.SetIterationTime(ozla_bench::ThreadCpu() - t0);
    }
    if (run.Map()->m_scrollRect->verticalNormalizedPosition() == before) _state.SkipWithError("the drag did not scroll the map");
}
BENCHMARK(BM_MapDragFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Allocations per frame while the map scrolls: 120 frames of dragging, then 120 of gliding on after release.
void BM_MapScrollAllocations(benchmark::State& _state) {
    MapRun run;
    if (!run.OpenMap()) {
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
