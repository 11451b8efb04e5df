// Native benchmarks of the portable core (Google Benchmark).
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
