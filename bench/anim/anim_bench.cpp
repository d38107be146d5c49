// Animator updates for a crowd of animated props: 200 entities, each with a three-state controller whose states
// carry sprite clips, a curve and a hook, and parameters flipped every few frames so transitions keep firing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_assets.hpp"
#include "engine/anim/anim_types.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/state_hook.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace {

using namespace engine;

struct CountingHook : StateHook {
    int m_Updates = 0;
    void OnStateUpdate(Animator&, const AnimatorStateInfo&) override { ++m_Updates; }
};

const char* kController = R"({
  "parameters": [{"name": "Move", "type": "bool"}, {"name": "Speed", "type": "float", "default": 1}, {"name": "Hit", "type": "trigger"}],
  "states": [
    {"name": "Idle", "clip": {"frameRate": 8, "frames": ["s.json#i0", "s.json#i1", "s.json#i2", "s.json#i3"]}, "hooks": ["CountingHook"]},
    {"name": "Run", "speedParameter": "Speed", "clip": {"frameRate": 12,
      "frames": ["s.json#r0", "s.json#r1", "s.json#r2", "s.json#r3", "s.json#r4", "s.json#r5", "s.json#r6", "s.json#r7"],
      "curves": {"scale.y": [[0, 1], [0.3, 1.05], [0.66, 1]]}}, "hooks": ["CountingHook"]},
    {"name": "Hurt", "clip": {"frameRate": 10, "loop": false, "frames": ["s.json#h0", "s.json#h1", "s.json#h2"]}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Run", "conditions": [{"param": "Move", "equals": true}]},
    {"from": "Run", "to": "Idle", "conditions": [{"param": "Move", "equals": false}]},
    {"from": "AnyState", "to": "Hurt", "conditions": [{"param": "Hit"}]},
    {"from": "Hurt", "to": "Idle", "exitTime": 1}
  ]})";

struct Crowd {
    explicit Crowd(int _count) {
        Log::SetEcho(false);
        RegisterAnimTypes();
        AnimHookRegistry::Get().Register<CountingHook>("CountingHook");
        AnimAssets::Clear();
        // Nothing is read from disk; the folders only keep the engine away from the user's own.
        const std::string base = (std::filesystem::temp_directory_path() / "ozla_anim_bench").string();
        engine = std::make_unique<Engine>(EngineConfig{.assetPath = base + "/assets", .dataPath = base + "/data", .lockstep = true, .headless = true});
        system = engine->AddSystem(std::make_unique<AnimationSystem>());
        AnimAssets::AddControllerFromText("animators/bench.json", kController);
        for (int i = 0; i < _count; ++i) {
            auto* a = engine->CreateEntity("prop" + std::to_string(i))->AddComponent<Animator>();
            a->SetController({"animators/bench.json"});
            animators.push_back(a);
        }
    }
    // Every 15 frames a quarter of the crowd changes its mind, and one in 50 gets hit.
    void Stir(long _frame) {
        if (_frame % 15 != 0) return;
        for (std::size_t i = static_cast<std::size_t>(_frame / 15) % 4; i < animators.size(); i += 4) {
            animators[i]->SetBool("Move", !animators[i]->GetBool("Move"));
            if (i % 50 == 0) animators[i]->SetTrigger("Hit");
        }
    }
    std::unique_ptr<Engine> engine;
    AnimationSystem* system = nullptr;
    std::vector<Animator*> animators;
};

// The animation phase alone.
void BM_AnimatePhase(benchmark::State& _state) {
    Crowd crowd(static_cast<int>(_state.range(0)));
    long frame = 0;
    for (auto _ : _state) {
        crowd.Stir(++frame);
        crowd.system->OnAnimate(1.f / 60.f);
    }
    _state.counters["animators"] = static_cast<double>(crowd.system->lastUpdated());
    _state.counters["per_animator_ns"] =
        benchmark::Counter(static_cast<double>(_state.iterations()) * static_cast<double>(_state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatePhase)->Arg(200)->Unit(benchmark::kMicrosecond);

// A whole lockstep frame with the same crowd, for scale against the rest of the frame.
void BM_EngineFrame(benchmark::State& _state) {
    Crowd crowd(static_cast<int>(_state.range(0)));
    long frame = 0;
    for (auto _ : _state) {
        crowd.Stir(++frame);
        crowd.engine->RunFrames(1);
    }
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

