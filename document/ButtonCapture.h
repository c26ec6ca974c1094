// The automatic button assignment as a state machine: started, it asks for
// one button per function in the fixed function order and takes, at each
// tick, the lowest button that went down since the tick before; a button
// already taken is refused. The window shows its prompts and puts the
// captured buttons into its lists; this knows nothing of either.
//
// Its state is kept after an end (cancel or completion) until the next
// start, which clears it: step, captured buttons and both masks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "document/HeldButtons.h"

namespace sorvane::document {

template <std::size_t Functions>
class ButtonCapture {
public:
    /// What a tick did.
    enum class Tick {
        kNothing,    // no new press
        kDuplicate,  // a new press of a button already taken: asked again
        kNext,       // taken; `step` is the next function to ask for
        kComplete,   // the last function taken: ended, `assigned` holds them all
    };

    /// The one answer to "is a capture running".
    bool Running() const { return running_; }

    /// Starts over at the first function with both masks released, so a
    /// button already held counts as a new press at the first tick.
    void Start() {
        running_ = true;
        step = 0;
        assigned.fill(0);
        before = now = 0;
    }

    /// Ends the capture, keeping what it took so far (never put into the lists).
    void End() { running_ = false; }

    /// Whether a tick has a function left to ask for; a running capture
    /// without one ends at its next tick, taking nothing.
    bool AsksForAButton() const { return step >= 0 && step < kFunctions; }

    /// One tick with the first pad's buttons `held` and its button count
    /// `buttons`. Only while running and AsksForAButton.
    Tick Press(HeldButtons held, std::int32_t buttons) {
        before = now;
        now = held;
        const std::int32_t pressed = FirstNewPress(before, now, buttons);
        if (pressed < 0) return Tick::kNothing;
        const auto taken = assigned.begin() + step;
        if (std::find(assigned.begin(), taken, pressed) != taken) return Tick::kDuplicate;
        assigned[static_cast<std::size_t>(step)] = pressed;
        ++step;
        if (step < kFunctions) return Tick::kNext;
        running_ = false;
        return Tick::kComplete;
    }

    static constexpr std::int32_t kFunctions = static_cast<std::int32_t>(Functions);

    /// The function asked for now; kFunctions once all are taken.
    std::int32_t step = 0;
    /// The buttons taken so far, in function order.
    std::array<std::int32_t, Functions> assigned{};
    /// The first pad's buttons at the latest tick and at the one before.
    HeldButtons now = 0;
    HeldButtons before = 0;

private:
    bool running_ = false;
};

}  // namespace sorvane::document
