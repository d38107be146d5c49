// One frame of the playground with the heroine running: input, fixed step, updates, animators (no drawing).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>

#include "bench_game.hpp"
#include "game/player/player.hpp"
#include "alloc_counter.hpp"

namespace {
std::atomic<long long> g_allocations{0};
}

// Counts every heap allocation of the process, so steady play can be checked for allocation-free frames.
// GCC cannot see that this operator new and delete are a matching pair over malloc/free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t _n) {
    ++g_allocations;
    if (void* p = std::malloc(_n ? _n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* _p) noexcept { std::free(_p); }
void operator delete(void* _p, std::size_t) noexcept { std::free(_p); }

long long BenchAllocationCount() { return g_allocations.load(); }

namespace {

struct Playground : ozla_bench::BenchGame {
    Playground() : BenchGame({.dataName = "ozla-bench-playground"}) {
        engine->scenes().LoadScene("Playground");
        engine->RunFrames(30);
        // The first tap starts the run; she then runs along the first platform by herself.
        Tap(5, {1500, 500});
        engine->RunFrames(1);
    }
    bool Running() const {
        engine::Entity* e = engine->FindWithTag("Player");
        auto* p = e ? e->GetComponent<ozla::Player>() : nullptr;
        return p && p->isActive();
    }
};

void BM_PlaygroundFrame(benchmark::State& _state) {
    std::optional<Playground> pg(std::in_place);
    if (!pg->Running()) {
        _state.SkipWithError("the heroine did not start running");
        return;
    }
    long long frames = 0;
    const long long before = g_allocations.load();
    for (auto _ : _state) {
        pg->engine->RunFrames(1);
        ++frames;
        // Her first platform is 3 units long: reload the stage before she runs off it, outside the timing.
        if (frames % 20 == 0) {
            _state.PauseTiming();
            _state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
            pg.emplace();
            _state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PlaygroundFrame)->Unit(benchmark::kMicrosecond);

// Heap allocations over 20 frames of steady running, after a short warm-up (the counter is the point).
void BM_PlaygroundAllocations(benchmark::State& _state) {
    for (auto _ : _state) {
        _state.PauseTiming();
        Playground pg;
        pg.engine->RunFrames(8);  // her running dust fills its particle buffer first
        _state.ResumeTiming();
        const long long before = g_allocations.load();
        pg.engine->RunFrames(20);
        _state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - before) / 20.0;
    }
}
BENCHMARK(BM_PlaygroundAllocations)->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
