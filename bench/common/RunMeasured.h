// Whether a benchmark run measured anything, across Google Benchmark's
// versions: up to 1.7 (Debian 12) a run that called SkipWithError has
// `error_occurred` set; from 1.8 (Debian 13) that field is gone and
// `skipped` says whether the run was skipped, with an error or a message.
#pragma once

#include <benchmark/benchmark.h>

namespace sorvane::bench {

template <typename Run>
bool RunMeasured(const Run& run) {
    if constexpr (requires { run.skipped; })
        return static_cast<int>(run.skipped) == 0;
    else
        return !run.error_occurred;
}

}  // namespace sorvane::bench
