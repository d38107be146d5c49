// The on-screen log's frame cost once many lines have gone through it: it keeps its last 200, so a frame after
// 10,000 lines should cost what one after 200 does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/debug/debug_manager.hpp"
#include "game/game_types.hpp"

namespace {

void BM_DebugLogFrame(benchmark::State& _state) {
    engine::Log::SetEcho(false);
    ozla::RegisterAllTypes();
    const std::string data = (std::filesystem::temp_directory_path() / "ozla-bench-debuglog").string();
    auto engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = data, .lockstep = true, .headless = true});
    engine::Entity* label = engine->CreateEntity("DebugText");
    label->AddComponent<engine::RectTransform>();
    auto* text = label->AddComponent<engine::Text>();
    engine::Entity* e = engine->CreateEntity("Debug");
    // The entity stays inactive while the manager is added and configured, so m_AutoStart and
    // m_DebugText are already set when it is activated.
    e->SetActive(false);
    auto* d = e->AddComponent<ozla::DebugManager>();
    d->m_AutoStart = false;
    d->m_DebugText = text;
    e->SetActive(true);
    engine->RunFrames(1);
    d->ActiveDebug();
    const auto before = static_cast<int>(_state.range(0));
    for (int i = 0; i < before; ++i) {
        engine::Log::Info("line " + std::to_string(i) + " of the warm-up, about as long as a real log line");
        // A frame after each 50 lines lets the log take them in batches, as in a running game: 200
        // lines take 4 frames and 10000 take 200.
        if (i % 50 == 49) engine->RunFrames(1);
    }
    engine->RunFrames(1);
    int n = 0;
    for (auto _ : _state) {
        // The running number makes each line different, so the label's text really changes in each
        // timed frame.
        engine::Log::Info("one more line, frame " + std::to_string(n++));
        engine->RunFrames(1);
    }
    // Shows how many lines the manager holds at the end. It should agree for both arguments,
    // otherwise the two timings compare labels of different length.
    _state.counters["label_lines"] = static_cast<double>(d->lines().size());
}
BENCHMARK(BM_DebugLogFrame)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
