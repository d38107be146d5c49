// The stage camera's share of a stage frame: one follow step on its own, and the heap allocations per frame of a
// stage whose stored route climbs above the resting view (Tutorial1_4, null renderer) with the camera following
// against the same frames with it switched off. Target: no allocation of its own per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.hpp"
#include "bench_game.hpp"
#include "game/level/stage_camera.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"

namespace {

void BM_ViewFollowStep(benchmark::State& _state) {
    ozla::ViewFollow f;
    f.Reset({0.f, 0.f}, {8.8888889f, 5.f});
    f.SetExtent(-8.9f, 14.f);
    glm::vec2 cam{0.f};
    float y = -3.5f;
    for (auto _ : _state) {
        // Up and down a climb, so every branch is taken.
        y = y > 6.f ? -3.5f : y + 0.05f;
        const engine::Bounds2D body{{2.f, y}, {2.5f, y + 1.125f}};
        cam = f.Step(cam, body, y < 0.f, 1.f / 60.f);
        benchmark::DoNotOptimize(cam);
    }
}
BENCHMARK(BM_ViewFollowStep);

constexpr int kWorld = 0, kStage = 3;
constexpr int kFirstTimed = 600;  // she climbs the second wall and the view rises
constexpr int kLastTimed = 720;

void BM_StageCameraAllocations(benchmark::State& _state) {
    const bool following = _state.range(0) != 0;
    ozla_bench::BenchGame game({.dataName = "ozla-bench-stage-camera"});
    ozla::AutoSaveController::SharedInstance().SetDataFolder(game.dataDir());
    engine::Engine* engine = game.engine.get();
    engine::InputSystem* input = game.input;
    const std::string solution = ozla_bench::AssetDir() + "/scenes/solutions/Tutorial1_4.exit.replay";
    double perFrame = 0.0;
    for (auto _ : _state) {
        input->StartPlayback(solution);
        if (!ozla::Scenes::sharedInstance) engine->scenes().LoadScene("ThingsToLoad");
        ozla::Scenes::sharedInstance->LoadWorld(kWorld, kStage);
        engine->RunFrames(1);
        if (!ozla::StageCamera::current) {
            _state.SkipWithError("the stage has no StageCamera");
            return;
        }
        ozla::StageCamera::current->SetEnabled(following);
        engine->RunFrames(kFirstTimed - 1);
        const long long before = BenchAllocationCount();
        engine->RunFrames(kLastTimed - kFirstTimed);
        perFrame = static_cast<double>(BenchAllocationCount() - before) / (kLastTimed - kFirstTimed);
    }
    _state.counters["allocs_per_frame"] = perFrame;
    _state.SetLabel(following ? "the view follows her" : "the view stands still");
    game.engine.reset();
    ozla::AutoSaveController::SharedInstance().SetDataFolder({});
}
BENCHMARK(BM_StageCameraAllocations)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
