// One frame of the main menu at rest (the managers up, its first fade over, nothing pressed): input, the event
// system, layout checks, the canvas's quad walk and the audio bookkeeping, drawing with the null renderer.
// Target: at most 150 µs of CPU.
#include <benchmark/benchmark.h>

#include "bench_game.hpp"

namespace {

struct Menu : ozla_bench::BenchGame {
    bool ready = false;

    Menu() : BenchGame({.dataName = "ozla-bench-main-menu"}) {
        ready = LoadManagers();
        engine->scenes().LoadScene("MainMenu");
        engine->RunFrames(120);
    }
};

void BM_MainMenuStaticFrame(benchmark::State& _state) {
    Menu menu;
    if (!menu.ready || !menu.engine->Find("StartButton")) {
        _state.SkipWithError("the main menu did not come up");
        return;
    }
    for (auto _ : _state) menu.engine->RunFrames(1);
}
BENCHMARK(BM_MainMenuStaticFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
