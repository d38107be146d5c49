// The trace tap: what a post costs with no trace open (every run but `ozla --trace`) and with one open.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/trace_log.hpp"

using engine::TraceEvent;
using engine::TraceLog;

namespace {

const std::string kName = "jumpdown";

void BM_TracePostClosed(benchmark::State& _state) {
    TraceLog::Close();
    for (auto _ : _state) {
        TraceLog::Post(TraceEvent::Sound, kName);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TracePostClosed);

// A frame's worth of posts (a scene swap and a few sounds), taken and cleared as the trace writer does.
void BM_TracePostOpenFrame(benchmark::State& _state) {
    TraceLog::Open();
    for (auto _ : _state) {
        TraceLog::Post(TraceEvent::SceneUnloaded, "Stage_16_28");
        TraceLog::Post(TraceEvent::SceneLoaded, "Stage_16_29");
        for (int i = 0; i < 6; ++i) TraceLog::Post(TraceEvent::Sound, kName);
        benchmark::DoNotOptimize(TraceLog::Entries().data());
        TraceLog::Clear();
    }
    TraceLog::Close();
}
BENCHMARK(BM_TracePostOpenFrame);

}  // namespace
