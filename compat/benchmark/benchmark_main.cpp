// The main of the benchmark programs, as the library's benchmark_main has it.
#include "benchmark/benchmark.h"

BENCHMARK_MAIN();
