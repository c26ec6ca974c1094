// Cost of the window's idle check for joypads plugged in or pulled out
// (COrunInput::JoypadsChanged, which the window runs twice a second), with 0,
// 1 and 16 SDL virtual pads attached and nothing changing, and the heap
// allocations it makes. The yardstick is one bare SDL_JoystickUpdate. After
// the runs, the CPU share of two checks a second is printed.
//
// Needs no display and no input hardware: only the joystick subsystem starts.
// Virtual pads cost SDL less to refresh than real ones (no device files to
// read), so the figures are a floor for the check on a real machine.
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/input/BenchPads.h"
#include "input/COrunInput.h"

namespace {

constexpr double kChecksPerSecond = 2.0;  // the window's check interval is 500 ms

using sorvane::bench::ReportAllocations;
using sorvane::bench::StartPads;
using sorvane::bench::VirtualPads;

void BM_JoypadsChanged(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    VirtualPads pads(count);
    COrunInput input;
    if (!StartPads(state, pads, count, input)) return;
    bool changed = false;
    const uint64_t before = sorvane::bench::AllocationCount();
    for (auto _ : state) {
        changed |= input.JoypadsChanged();
        benchmark::DoNotOptimize(changed);
    }
    ReportAllocations(state, before);
    if (changed) state.SkipWithError("a change was reported though none happened");
}

void BM_BareSdlUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    VirtualPads pads(count);
    if (!pads.Ready(count)) {
        state.SkipWithError("SDL virtual pads unavailable");
        return;
    }
    const uint64_t before = sorvane::bench::AllocationCount();
    for (auto _ : state) SDL_JoystickUpdate();
    ReportAllocations(state, before);
}

BENCHMARK(BM_JoypadsChanged)->Arg(0)->Arg(1)->Arg(16)->ArgName("pads");
BENCHMARK(BM_BareSdlUpdate)->Arg(0)->Arg(1)->Arg(16)->ArgName("pads");

// Prints, after the usual table, the check's CPU time over a bare refresh and
// the share of one core that two checks a second take.
class ShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                seconds_[run.run_name.str()] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* pads : {"0", "1", "16"}) {
            const std::string suffix = std::string("/pads:") + pads;
            const auto check = seconds_.find("BM_JoypadsChanged" + suffix);
            const auto bare = seconds_.find("BM_BareSdlUpdate" + suffix);
            if (check == seconds_.end() || bare == seconds_.end()) continue;
            std::printf(
                "pads %2s: check / bare refresh = %.2f, %.0f checks a second = %.5f %% of a core\n",
                pads, check->second / bare->second, kChecksPerSecond,
                check->second * kChecksPerSecond * 100.0);
        }
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
