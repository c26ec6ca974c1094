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
#include <optional>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/CpuTimeReporter.h"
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

// The check's CPU time over a bare refresh, and the share of one core that
// two checks a second take.
void PrintShares(const sorvane::bench::CpuTimeReporter& runs) {
    for (const char* pads : {"0", "1", "16"}) {
        const std::string suffix = std::string("/pads:") + pads;
        const std::optional<double> check = runs.Seconds("BM_JoypadsChanged" + suffix);
        const std::optional<double> bare = runs.Seconds("BM_BareSdlUpdate" + suffix);
        if (!check || !bare) continue;
        std::printf(
            "pads %2s: check / bare refresh = %.2f, %.0f checks a second = %.5f %% of a core\n",
            pads, *check / *bare, kChecksPerSecond, *check * kChecksPerSecond * 100.0);
    }
}

}  // namespace

int main(int argc, char** argv) { return sorvane::bench::RunBenchmarks(argc, argv, PrintShares); }
