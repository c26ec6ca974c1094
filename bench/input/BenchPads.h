// What the input benchmarks share: SDL's joystick subsystem with a number of
// opened virtual pads, the input device set taken over them, and the
// allocations-per-call counter of a run.
#pragma once

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "input/COrunInput.h"

namespace sorvane::bench {

inline constexpr int kPadAxes = 2;
inline constexpr int kPadButtons = 32;

// A game controller as SDL maps a virtual one automatically: two sticks and
// two triggers, and A, B, X, Y, Back, Guide, Start, the sticks and the
// shoulders as SDL's buttons 0 to 10. Its right shoulder (SDL's 10) is the
// game's button 5.
inline constexpr int kControllerAxes = 6;
inline constexpr int kControllerButtons = 11;
inline constexpr int kControllerHeld = 10;
inline constexpr int kControllerHeldInGame = 5;

/// SDL's joystick subsystem with `count` virtual pads, opened as the input set
/// holds them (SDL refreshes only opened pads), each with a few buttons held
/// and the stick pushed, as a pad in use would be. Plain pads (32 buttons,
/// never mapped) by default; with `controllers`, game controllers, also
/// opened as SDL game controllers for the bare reads.
class VirtualPads {
public:
    explicit VirtualPads(int count, bool controllers = false) {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        for (int i = 0; i < count && started_; ++i) {
            const int index =
                controllers ? SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                        kControllerAxes, kControllerButtons, 0)
                            : SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, kPadAxes,
                                                        kPadButtons, 1);
            SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
            if (pad == nullptr) continue;
            if (controllers) {
                SDL_GameController* controller = SDL_GameControllerOpen(index);
                if (controller == nullptr) {
                    SDL_JoystickClose(pad);
                    continue;
                }
                controllers_.push_back(controller);
                SDL_JoystickSetVirtualButton(pad, i % kControllerButtons, SDL_PRESSED);
                SDL_JoystickSetVirtualButton(pad, kControllerHeld, SDL_PRESSED);
            } else {
                SDL_JoystickSetVirtualButton(pad, i % kPadButtons, SDL_PRESSED);
                SDL_JoystickSetVirtualButton(pad, 31, SDL_PRESSED);
            }
            SDL_JoystickSetVirtualAxis(pad, 0, 20000);
            SDL_JoystickSetVirtualAxis(pad, 1, -20000);
            pads_.push_back(pad);
        }
        if (started_) SDL_JoystickUpdate();
    }
    ~VirtualPads() {
        for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
        for (SDL_Joystick* pad : pads_) SDL_JoystickClose(pad);
        while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) SDL_JoystickDetachVirtual(0);
        if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualPads(const VirtualPads&) = delete;
    VirtualPads& operator=(const VirtualPads&) = delete;

    /// True when the subsystem started and all `count` pads are attached and open.
    bool Ready(int count) const { return started_ && static_cast<int>(pads_.size()) == count; }
    const std::vector<SDL_Joystick*>& Pads() const { return pads_; }
    /// The pads as SDL game controllers (empty for plain pads).
    const std::vector<SDL_GameController*>& Controllers() const { return controllers_; }

private:
    bool started_ = false;
    std::vector<SDL_Joystick*> pads_;
    std::vector<SDL_GameController*> controllers_;
};

/// Attaches `count` virtual pads (kept in `pads`) and sets `input` up over
/// them, then polls once so that the first acquisition is out of the way.
/// False, with the run skipped and the reason given, when either fails.
inline bool StartPads(benchmark::State& state, const VirtualPads& pads, int count,
                      COrunInput& input) {
    if (!pads.Ready(count)) {
        state.SkipWithError("SDL virtual pads unavailable");
        return false;
    }
    int window = 0;
    if (input.Initialize(nullptr, &window) != 1 ||
        input.GetJoystickCount() != static_cast<uint32_t>(count)) {
        state.SkipWithError("input set-up failed");
        return false;
    }
    input.Update();
    return true;
}

/// Puts the allocations made since `before` (an AllocationCount()) per
/// iteration of the run into its "allocs_per_call" counter.
inline void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    const std::uint64_t made = AllocationCount() - before;
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}

}  // namespace sorvane::bench
