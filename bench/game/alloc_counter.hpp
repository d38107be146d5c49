#pragma once

/// Heap allocations of the whole process so far, counted by the ozla_bench_game program's operator new.
long long BenchAllocationCount();
