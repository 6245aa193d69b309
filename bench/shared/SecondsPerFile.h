// The time per file of a benchmark that handles a number of files in each
// iteration, as a counter beside its time: the same for every count when the
// work grows with the files alone.
#pragma once

#include <benchmark/benchmark.h>

inline void SetSecondsPerFile(benchmark::State& state, int files)
{
    state.counters["s_per_file"] = benchmark::Counter(
        static_cast<double>(files),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
