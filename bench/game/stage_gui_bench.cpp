// The stage GUI over a running stage: a frame of Stage_1_0 with its GUI (compare with BM_PlaygroundFrame in the same
// run), heap allocations per frame while a memory sentence dissolves (target 0), and entering a stage with its GUI
// (target 3 ms CPU). Uses the build's asset folder (bin/assets next to this program).
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "bench_game.hpp"
#include "engine/ui/canvas.hpp"
#include "game/player/player.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/pause/pause_menu_gui_controller.hpp"
#include "game/ui/pause/sentence_dissolve.hpp"
#include "game/ui/screen/stage_column_canvas.hpp"

namespace {

// A headless game as `ozla --headless --stage 1 0` runs it (touch flavour), the stage entered.
struct StageRun : ozla_bench::BenchGame {
    StageRun() : BenchGame({.dataName = "ozla-bench-stage-gui", .touch = true}) { engine->scenes().LoadScene("ThingsToLoad"); }
    bool Enter(int _world, int _stage) {
        if (!ozla::Scenes::sharedInstance || !ozla::Scenes::sharedInstance->LoadWorld(_world, _stage)) return false;
        engine->RunFrames(2);
        return ozla::PauseMenuGUIController::sharedInstance != nullptr;
    }
    void Tap() { BenchGame::Tap(5, {1500, 540}); }
    bool Running() const {
        engine::Entity* e = engine->FindWithTag("Player");
        auto* p = e ? e->GetComponent<ozla::Player>() : nullptr;
        return p && p->isActive();
    }
};

// Like the playground frame: she runs along her first platform; the first sentence is on screen.
void BM_StageFrameWithGui(benchmark::State& _state) {
    auto run = std::make_unique<StageRun>();
    auto start = [&] {
        if (!run->Enter(1, 0)) return false;
        run->engine->RunFrames(70);  // her intro ends; the first sentence fades in
        run->Tap();
        return run->Running();
    };
    if (!start()) {
        _state.SkipWithError("Stage_1_0 did not start with its GUI");
        return;
    }
    long long frames = 0;
    for (auto _ : _state) {
        run->engine->RunFrames(1);
        // Restart before she reaches the end of her first platforms, outside the timing.
        if (++frames % 20 == 0) {
            _state.PauseTiming();
            if (ozla::AnalyticsManager* a = ozla::AnalyticsManager::sharedInstance) a->SetDeads(0);
            start();
            _state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StageFrameWithGui)->Unit(benchmark::kMicrosecond);

// Heap allocations per frame while the first sentence dissolves (it starts 9.5 s into the stage).
void BM_SentenceDissolveAllocations(benchmark::State& _state) {
    for (auto _ : _state) {
        _state.PauseTiming();
        StageRun run;
        if (!run.Enter(1, 0)) {
            _state.SkipWithError("Stage_1_0 has no GUI");
            return;
        }
        // For comparison: the same stage while the sentence stands still on screen.
        run.engine->RunFrames(5 * 60);
        const long long idle = BenchAllocationCount();
        run.engine->RunFrames(30);
        _state.counters["allocs_per_frame_idle"] = static_cast<double>(BenchAllocationCount() - idle) / 30.0;
        run.engine->RunFrames(4 * 60 + 6);
        ozla::SentenceDissolve* d = ozla::PauseMenuGUIController::sharedInstance->GetSentenceDissolve();
        if (!d || !d->m_start) {
            _state.SkipWithError("no dissolve runs at 9.6 s");
            return;
        }
        _state.ResumeTiming();
        const long long before = BenchAllocationCount();
        run.engine->RunFrames(30);
        const long long after = BenchAllocationCount();
        _state.counters["allocs_per_frame"] = static_cast<double>(after - before) / 30.0;
        _state.counters["still_dissolving"] = d->m_start ? 1.0 : 0.0;
    }
}
BENCHMARK(BM_SentenceDissolveAllocations)->Iterations(3)->Unit(benchmark::kMicrosecond);

// A still frame of a stage with its GUI, before her first tap, on a landscape screen: Stage_1_0 and the vertical
// Stage_6_2, whose GUI is laid over its column. Counts heap allocations and layout passes of the stage GUI's
// canvas per frame (both should stay 0: the column is followed without laying the GUI out again).
void BM_StillStageGuiFrame(benchmark::State& _state) {
    StageRun run;
    const int world = static_cast<int>(_state.range(0)), stage = static_cast<int>(_state.range(1));
    if (!run.Enter(world, stage)) {
        _state.SkipWithError("the stage did not come up with its GUI");
        return;
    }
    run.engine->RunFrames(30);
    engine::Canvas* canvas = nullptr;
    for (ozla::StageColumnCanvas* c : run.engine->FindObjectsOfType<ozla::StageColumnCanvas>()) canvas = c->GetComponent<engine::Canvas>();
    if (!canvas) {
        _state.SkipWithError("no stage GUI canvas");
        return;
    }
    long long frames = 0;
    const long long allocs = BenchAllocationCount();
    const auto layouts = canvas->layoutPasses();
    for (auto _ : _state) {
        run.engine->RunFrames(1);
        ++frames;
    }
    _state.counters["allocs_per_frame"] = static_cast<double>(BenchAllocationCount() - allocs) / static_cast<double>(frames);
    _state.counters["layouts_per_frame"] = static_cast<double>(canvas->layoutPasses() - layouts) / static_cast<double>(frames);
    _state.counters["in_column"] = run.engine->FindObjectsOfType<ozla::StageColumnCanvas>().front()->inColumn() ? 1.0 : 0.0;
}
BENCHMARK(BM_StillStageGuiFrame)->Args({1, 0})->Args({6, 2})->Iterations(60)->Unit(benchmark::kMicrosecond);

// Entering a stage through the scene flow with its GUI: LoadWorld and the stage's first frame, CPU time.
void BM_EnterStageWithGui(benchmark::State& _state) {
    StageRun run;
    ozla::Scenes* scenes = ozla::Scenes::sharedInstance;
    if (!scenes) {
        _state.SkipWithError("no ThingsToLoad scene in the build's asset folder");
        return;
    }
    const int world = static_cast<int>(_state.range(0));
    for (auto _ : _state) {
        // Outside a frame the scenes load at once; the stage's first frame runs every Start.
        scenes->LoadWorld(world, 0);
        run.engine->RunFrames(1);
    }
    if (!ozla::PauseMenuGUIController::sharedInstance) _state.SkipWithError("the stage came up without its GUI");
}
BENCHMARK(BM_EnterStageWithGui)->Arg(0)->Arg(1)->Arg(14)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
