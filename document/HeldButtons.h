// A pad's held buttons as one mask, the form in which the capture and the
// pad watch see a joypad: bit i is set while button i is down. The
// directions and the any-button entry of a joypad record are not buttons.
#pragma once

#include <cstdint>

#include "input/JoyButtonState.h"

namespace sorvane::document {

using HeldButtons = std::uint32_t;

/// The buttons a joypad record holds down (entries 0..31 that are not 0).
HeldButtons HeldOf(const JoyButtonState& record);

/// Whether `held` has button `button` down; false for a button outside 0..31.
constexpr bool IsHeld(HeldButtons held, std::int32_t button) {
    return button >= 0 && button < 32 && (held >> button & 1u) != 0;
}

/// The button a capture takes at this tick: the lowest i below `buttons`
/// (the pad's button count; at most the mask's 32 buttons are looked at)
/// that is down in `now` and was up in `before`. Only one per tick.
/// Returns -1 when there is none, also for `buttons` of 0 or less.
std::int32_t FirstNewPress(HeldButtons before, HeldButtons now, std::int32_t buttons);

}  // namespace sorvane::document
