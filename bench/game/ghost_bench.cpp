// A stage frame with the best run's ghost beside the heroine against the same frame without it, and the heap
// allocations per frame while the ghost plays. The stage is played by its stored solution (null renderer), after
// one pass that stores the best run the ghost replays; only frames of the run itself are timed.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.hpp"
#include "bench_game.hpp"
#include "game/assist/game_settings.hpp"
#include "game/ghost/best_runs.hpp"
#include "game/ghost/ghost_runner.hpp"
#include "game/ghost/run_recorder.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"

namespace {

constexpr int kWorld = 1, kStage = 0;
constexpr int kFirstTimed = 100;  // after the first tap (frame 62): she runs, the ghost with her
constexpr int kLastTimed = 420;   // before the exit

struct StageGame : ozla_bench::BenchGame {
    std::string solution = ozla_bench::AssetDir() + "/scenes/solutions/Stage_1_0.exit.replay";
    int frame = 0;

    explicit StageGame(bool _ghost) : BenchGame({.dataName = _ghost ? "ozla-bench-ghost" : "ozla-bench-noghost"}) {
        ozla::AutoSaveController::SharedInstance().SetDataFolder(dataDir());
        ozla::GameSettings::ResetForTesting();
        ozla::BestRuns::ResetForTesting();
        ozla::AssistOptions a;
        a.m_BestRunGhost = _ghost;
        ozla::GameSettings::Current().SetAssist(a);
        // One pass to the exit stores the best run.
        Enter();
        const int serial = ozla::RunRecorder::LastRun().serial;
        for (int i = 0; i < 600 && ozla::RunRecorder::LastRun().serial == serial; ++i) Frame();
        Enter();
        while (frame < kFirstTimed) Frame();
    }
    ~StageGame() {
        engine.reset();
        ozla::GameSettings::ResetForTesting();
        ozla::BestRuns::ResetForTesting();
        ozla::AutoSaveController::SharedInstance().SetDataFolder({});
    }
    void Enter() {
        input->StartPlayback(solution);
        if (!ozla::Scenes::sharedInstance) engine->scenes().LoadScene("ThingsToLoad");
        ozla::Scenes::sharedInstance->LoadWorld(kWorld, kStage);
        frame = 0;
    }
    void Frame() {
        engine->RunFrames(1);
        ++frame;
    }
    // Back to the first timed frame once the run's timed part is over.
    void Rewind(benchmark::State& _state) {
        if (frame < kLastTimed) return;
        _state.PauseTiming();
        Enter();
        while (frame < kFirstTimed) Frame();
        _state.ResumeTiming();
    }
};

void BM_StageFrameBeside(benchmark::State& _state) {
    const bool ghost = _state.range(0) != 0;
    StageGame game(ghost);
    if (ghost && !ozla::GhostRunner::Current()) {
        _state.SkipWithError("no ghost plays");
        return;
    }
    for (auto _ : _state) {
        game.Frame();
        game.Rewind(_state);
    }
    _state.SetLabel(ghost ? "with the best run's ghost" : "without a ghost");
}
BENCHMARK(BM_StageFrameBeside)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Heap allocations per frame over the timed frames of a run, with and without the ghost.
void BM_GhostAllocations(benchmark::State& _state) {
    const bool ghost = _state.range(0) != 0;
    StageGame game(ghost);
    double perFrame = 0.0;
    for (auto _ : _state) {
        game.Enter();
        while (game.frame < kFirstTimed) game.Frame();
        if (ghost != (ozla::GhostRunner::Current() != nullptr)) {
            _state.SkipWithError("the ghost is not as asked");
            return;
        }
        const long long before = BenchAllocationCount();
        while (game.frame < kLastTimed) game.Frame();
        perFrame = static_cast<double>(BenchAllocationCount() - before) / (kLastTimed - kFirstTimed);
    }
    _state.counters["allocs_per_frame"] = perFrame;
    _state.SetLabel(ghost ? "with the best run's ghost" : "without a ghost");
}
BENCHMARK(BM_GhostAllocations)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
