// The console reporter of the benchmarks that derive figures from their runs
// (a share of a core, a ratio to a yardstick): it keeps each run's CPU time
// per iteration and, after the usual table, hands them to the benchmark's own
// summary.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/common/RunMeasured.h"

namespace sorvane::bench {

class CpuTimeReporter : public benchmark::ConsoleReporter {
public:
    /// Prints the benchmark's figures; runs once all benchmarks are done.
    using Summary = std::function<void(const CpuTimeReporter&)>;

    explicit CpuTimeReporter(Summary summary) : summary_(std::move(summary)) {}

    /// CPU seconds per iteration of the run `name` (its median when it was
    /// repeated); nothing when it did not run or failed.
    std::optional<double> Seconds(const std::string& name) const {
        const auto found = seconds_.find(name);
        if (found == seconds_.end()) return std::nullopt;
        return found->second;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!RunMeasured(run) || run.iterations <= 0) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                seconds_[run.run_name.str()] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (summary_) summary_(*this);
    }

private:
    Summary summary_;
    std::map<std::string, double> seconds_;
};

/// The usual benchmark main, with `summary` printed after the table.
/// Returns the process's exit status.
inline int RunBenchmarks(int argc, char** argv, CpuTimeReporter::Summary summary) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CpuTimeReporter reporter(std::move(summary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace sorvane::bench
