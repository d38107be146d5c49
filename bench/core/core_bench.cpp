/*
 * Measures three core costs on a headless lockstep engine: running a frame over many behaviours,
 * loading a scene from JSON text, and copying an entity tree from a template. Each benchmark
 * registers the component types first, because the JSON names them by string, and then builds its
 * own engine. Scenes and templates are generated in memory, so no asset folder is needed. The load
 * and copy benchmarks throw away their result with the timer paused, so only the creation is
 * measured.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/template_library.hpp"

using namespace engine;

namespace {

class Empty : public Behaviour {
public:
    void Update() override {}
    void FixedUpdate() override {}
};

// The JSON texts below fill these fields by their registered names, so a renamed field must also
// change in Register, SceneText and BM_CopyTemplate.
class Payload : public Behaviour {
public:
    int m_Value = 0;
    float m_Speed = 0;
    Ref<Entity> m_Other;
};

void Register() {
    // The benchmarks share one process and the library may call each function several times, so
    // the types are added on the first call only.
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry::Get().AddComponent<Empty>("Empty");
    TypeRegistry::Get().AddComponent<Payload>("Payload").Field("m_Value", &Payload::m_Value).Field("m_Speed", &Payload::m_Speed).Field("m_Other", &Payload::m_Other);
}

EngineConfig Config() {
    static const std::string data = (std::filesystem::temp_directory_path() / "ozla-bench").string();
    return EngineConfig{.assetPath = "/nonexistent", .dataPath = data, .lockstep = true, .headless = true};
}

// One lockstep frame (one fixed step) over N behaviours with empty Update and FixedUpdate.
void BM_FrameDispatch(benchmark::State& _state) {
    Register();
    Log::SetEcho(false);
    Engine e(Config());
    const int n = static_cast<int>(_state.range(0));
    for (int i = 0; i < n; ++i) e.CreateEntity("b")->AddComponent<Empty>();
    // Two frames run untimed, so the first-frame work of the new behaviours is not counted.
    e.RunFrames(2);
    for (auto _ : _state) e.RunFrames(1);
    // The counter multiplies n by the iterations, divides by the time and inverts, giving seconds
    // per behaviour. A 200 us frame over 10000 behaviours comes out as 2e-8, printed as 20n.
    _state.counters["ns_per_behaviour"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

std::string SceneText(int _entities) {
    std::string s = R"({"entities": [)";
    for (int i = 1; i <= _entities; ++i) {
        if (i > 1) s += ",";
        // From id 12 on, each multiple of 4 hangs under the entity just before it: 12 under 11, 16
        // under 15. That parent is not a multiple of 4 itself, so the tree is one level deep and a
        // parent precedes its child in the text. 0 means no parent, and the key is left out.
        const int parent = i > 10 && i % 4 == 0 ? i - 1 : 0;
        s += R"({"id": )" + std::to_string(i) + R"(, "name": "e)" + std::to_string(i) + R"(", "tag": "Platform", "position": [)" + std::to_string(i) +
             R"(, 1, 0])" + (parent ? R"(, "parent": )" + std::to_string(parent) : std::string()) +
             R"(, "components": [{"type": "Payload", "fields": {"m_Value": 3, "m_Speed": 1.5, "m_Other": {"entity": 1}}}]})";
    }
    return s + "]}";
}

void BM_LoadScene(benchmark::State& _state) {
    Register();
    Log::SetEcho(false);
    Engine e(Config());
    const std::string text = SceneText(static_cast<int>(_state.range(0)));
    for (auto _ : _state) {
        Scene* s = e.scenes().LoadSceneFromText("Bench", text, LoadSceneMode::Additive);
        benchmark::DoNotOptimize(s);
        _state.PauseTiming();
        // Unloading between loads makes each additive load start without the entities of the
        // previous one.
        e.scenes().UnloadAllNow();
        _state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CopyTemplate(benchmark::State& _state) {
    Register();
    Log::SetEcho(false);
    Engine e(Config());
    // One root with 19 descendants, each pointing back at the root.
    std::string t = R"({"entities": [{"id": 1, "name": "root", "components": [{"type": "Payload"}]})";
    // Ids 2 to 5 hang under the root and later ones under the id four lower, which makes four
    // chains such as 1, 2, 6, 10, 14, 18. The copy therefore has depth as well as width.
    for (int i = 2; i <= 20; ++i)
        t += R"(, {"id": )" + std::to_string(i) + R"(, "name": "c", "parent": )" + std::to_string(i < 6 ? 1 : i - 4) +
             R"(, "components": [{"type": "Payload", "fields": {"m_Value": 1, "m_Other": {"entity": 1}}}]})";
    t += "]}";
    const Entity* proto = e.templates().AddFromText("templates/bench20.json", t);
    e.scenes().CreateScene("Bench");
    for (auto _ : _state) {
        Entity* c = e.Instantiate(*proto);
        benchmark::DoNotOptimize(c);
        _state.PauseTiming();
        // The copy is destroyed untimed, so copies do not pile up in the scene over the
        // iterations.
        e.DestroyImmediate(c);
        _state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

