// The benchmarks of the game: frames, deals, the fit test and the window backend.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
