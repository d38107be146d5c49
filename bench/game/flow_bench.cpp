// Entering a stage through the scene flow: background and stage scene loaded, then the stage's first frame.
// Uses the build's asset folder (bin/assets next to this program). Target: at most 50 ms per entry.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/anim/animation_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/ui/ui_types.hpp"
#include "game/audio/audio_types.hpp"
#include "game/game_types.hpp"
#include "game/localization/localization_types.hpp"
#include "game/level/trigger_types.hpp"
#include "game/player/player_types.hpp"
#include "game/progress/progress_types.hpp"
#include "game/progress/scenes.hpp"

namespace ozla {
void RegisterLevelTypes();
void RegisterEffectTypes();
}  // namespace ozla

namespace {

void RegisterEverything() {
    ozla::RegisterAllTypes();
    engine::RegisterUiTypes();
    ozla::RegisterLevelTypes();
    ozla::RegisterEffectTypes();
    ozla::RegisterTriggerTypes();
    ozla::RegisterPlayerTypes();
    ozla::RegisterGameAudioTypes();
    ozla::RegisterLocalizationTypes();
    ozla::RegisterProgressTypes();
}

void BM_EnterStageThroughLoadWorld(benchmark::State& _state) {
    RegisterEverything();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "ozla_flow_bench";
    std::filesystem::create_directories(data);
    engine::Engine engine(engine::EngineConfig{.dataPath = data.string(), .lockstep = true, .headless = true});
    engine.AddSystem(std::make_unique<engine::PhysicsSystem>())->LoadSettingsFromAssets();
    engine.AddSystem(std::make_unique<engine::AnimationSystem>());
    if (!engine.scenes().LoadScene("ThingsToLoad") || !ozla::Scenes::sharedInstance) {
        _state.SkipWithError("no ThingsToLoad scene in the build's asset folder");
        return;
    }
    ozla::Scenes& scenes = *ozla::Scenes::sharedInstance;
    const int world = static_cast<int>(_state.range(0));
    for (auto _ : _state) {
        scenes.LoadWorld(world, 0);
        engine.RunFrames(1);  // the stage's first frame: Starts, a physics step, updates
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
// A tutorial stage, a story stage and an extra stage.
BENCHMARK(BM_EnterStageThroughLoadWorld)->Arg(0)->Arg(1)->Arg(14)->Unit(benchmark::kMillisecond);

}  // namespace

// main() comes from benchmark_main.
