// The one main() of ozla_bench_game: every other source of bench/game only registers benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
