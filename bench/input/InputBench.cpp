// Cost of one poll of the input device set (COrunInput::Update: the keyboard
// and every joypad) over the SDL backend, with 1 and 16 SDL virtual pads, and
// the heap allocations it makes. The yardstick is the same state read from SDL
// directly: one SDL_JoystickUpdate, then the two stick axes and 32 buttons of
// every pad. A second yardstick refreshes SDL once per pad, as a per-device
// Poll does. After the runs, the ratios to the yardstick are printed.
//
// The same for game controllers, which the layer reads through SDL's
// game-controller mapping in the game's order: one poll of 1 and 16 virtual
// controllers against one SDL_JoystickUpdate and the bare game-controller
// reads of what the layer reads (both sticks, both triggers, the ten
// buttons and the d-pad of every pad).
//
// Needs no display and no input hardware: SDL_VIDEODRIVER=dummy is not even
// needed, only the joystick subsystem starts.
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/CpuTimeReporter.h"
#include "bench/input/BenchPads.h"
#include "input/COrunInput.h"

namespace {

using sorvane::bench::kPadButtons;
using sorvane::bench::ReportAllocations;
using sorvane::bench::StartPads;
using sorvane::bench::VirtualPads;

// What a poll makes of one pad's state, as the input set's record holds it.
struct PadRecord {
    unsigned char buttons[kPadButtons];
    int x, y;
};

void ReadPads(const std::vector<SDL_Joystick*>& pads, std::vector<PadRecord>& records,
              bool update_per_pad) {
    if (!update_per_pad) SDL_JoystickUpdate();
    for (std::size_t p = 0; p < pads.size(); ++p) {
        if (update_per_pad) SDL_JoystickUpdate();
        PadRecord& record = records[p];
        record.x = SDL_JoystickGetAxis(pads[p], 0);
        record.y = SDL_JoystickGetAxis(pads[p], 1);
        for (int j = 0; j < kPadButtons; ++j)
            record.buttons[j] = SDL_JoystickGetButton(pads[p], j) != 0 ? 1 : 0;
    }
}

// The measured loop: what the window does at each tick of the live pad, one
// poll of every pad and a read of the first. Returns the last read.
JoyButtonState PollPadZero(benchmark::State& state, COrunInput& input) {
    JoyButtonState record{};
    const uint64_t before = sorvane::bench::AllocationCount();
    for (auto _ : state) {
        input.KeepPreviousKeys();
        input.Update();
        input.GetJoyButton(record, 0);
        benchmark::DoNotOptimize(record);
    }
    ReportAllocations(state, before);
    return record;
}

void BM_COrunInputUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    VirtualPads pads(count);
    COrunInput input;
    if (!StartPads(state, pads, count, input)) return;
    if (PollPadZero(state, input).Button[31] != 1)
        state.SkipWithError("pad 0 does not read its held button");
}

void BareSdl(benchmark::State& state, bool update_per_pad) {
    const int count = static_cast<int>(state.range(0));
    VirtualPads pads(count);
    if (!pads.Ready(count)) {
        state.SkipWithError("SDL virtual pads unavailable");
        return;
    }
    std::vector<PadRecord> records(pads.Pads().size());
    ReadPads(pads.Pads(), records, update_per_pad);
    const uint64_t before = sorvane::bench::AllocationCount();
    for (auto _ : state) {
        ReadPads(pads.Pads(), records, update_per_pad);
        benchmark::DoNotOptimize(records.data());
    }
    ReportAllocations(state, before);
}

void BM_COrunInputUpdateControllers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Wine's defaults (controllers mapped), whatever prefix the machine has.
    setenv("WINEPREFIX", "/nonexistent/sorvane-bench-prefix", 1);
    VirtualPads pads(count, true);
    COrunInput input;
    if (!StartPads(state, pads, count, input)) return;
    if (PollPadZero(state, input).Button[sorvane::bench::kControllerHeldInGame] != 1)
        state.SkipWithError("controller 0 does not read its held button in the game's order");
}

// What the layer reads of one game controller, read straight from SDL.
struct ControllerRecord {
    Sint16 axes[SDL_CONTROLLER_AXIS_MAX];
    unsigned char buttons[14];
};

void BM_BareSdlControllerReads(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    VirtualPads pads(count, true);
    if (!pads.Ready(count) || pads.Controllers().size() != pads.Pads().size()) {
        state.SkipWithError("SDL virtual controllers unavailable");
        return;
    }
    constexpr SDL_GameControllerButton kRead[14] = {SDL_CONTROLLER_BUTTON_A,
                                                    SDL_CONTROLLER_BUTTON_B,
                                                    SDL_CONTROLLER_BUTTON_X,
                                                    SDL_CONTROLLER_BUTTON_Y,
                                                    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                    SDL_CONTROLLER_BUTTON_BACK,
                                                    SDL_CONTROLLER_BUTTON_START,
                                                    SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                    SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                    SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    std::vector<ControllerRecord> records(pads.Controllers().size());
    const uint64_t before = sorvane::bench::AllocationCount();
    for (auto _ : state) {
        SDL_JoystickUpdate();
        for (std::size_t p = 0; p < records.size(); ++p) {
            SDL_GameController* controller = pads.Controllers()[p];
            for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
                records[p].axes[a] =
                    SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(a));
            for (int b = 0; b < 14; ++b)
                records[p].buttons[b] = SDL_GameControllerGetButton(controller, kRead[b]);
        }
        benchmark::DoNotOptimize(records.data());
    }
    ReportAllocations(state, before);
}

void BM_BareSdlReads(benchmark::State& state) { BareSdl(state, false); }
void BM_BareSdlReadsUpdatePerPad(benchmark::State& state) { BareSdl(state, true); }

BENCHMARK(BM_COrunInputUpdate)->Arg(1)->Arg(16)->ArgName("pads");
BENCHMARK(BM_BareSdlReads)->Arg(1)->Arg(16)->ArgName("pads");
BENCHMARK(BM_BareSdlReadsUpdatePerPad)->Arg(1)->Arg(16)->ArgName("pads");
BENCHMARK(BM_COrunInputUpdateControllers)->Arg(1)->Arg(16)->ArgName("pads");
BENCHMARK(BM_BareSdlControllerReads)->Arg(1)->Arg(16)->ArgName("pads");

// Each Update's CPU time over the bare reads of the same number of pads.
void PrintRatios(const sorvane::bench::CpuTimeReporter& runs) {
    for (const char* pads : {"1", "16"}) {
        const std::string suffix = std::string("/pads:") + pads;
        const std::optional<double> update = runs.Seconds("BM_COrunInputUpdate" + suffix);
        const std::optional<double> bare = runs.Seconds("BM_BareSdlReads" + suffix);
        const std::optional<double> perPad = runs.Seconds("BM_BareSdlReadsUpdatePerPad" + suffix);
        if (!update || !bare || !perPad) continue;
        std::printf("pads %2s: Update / bare SDL reads = %.2f, Update / per-pad refresh = %.2f\n",
                    pads, *update / *bare, *update / *perPad);
    }
    for (const char* pads : {"1", "16"}) {
        const std::string suffix = std::string("/pads:") + pads;
        const std::optional<double> update =
            runs.Seconds("BM_COrunInputUpdateControllers" + suffix);
        const std::optional<double> bare = runs.Seconds("BM_BareSdlControllerReads" + suffix);
        if (!update || !bare) continue;
        std::printf("controllers %2s: Update / bare SDL game-controller reads = %.2f\n", pads,
                    *update / *bare);
    }
}

}  // namespace

int main(int argc, char** argv) { return sorvane::bench::RunBenchmarks(argc, argv, PrintRatios); }
