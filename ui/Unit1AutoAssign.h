// The snapshots of the automatic button assignment: joypad 0's record at the
// current tick and at the previous one. They belong to the window module, not
// to a window instance, live for the whole run and keep their contents after a
// capture ends; only the next start clears them. Also the step of a tick that
// finds the button just pressed.
#pragma once

#include <cstdint>

#include "input/JoyButtonState.h"

extern JoyButtonState PadNow;
extern JoyButtonState PadBefore;

namespace sorvane::ui {

/// The button a capture takes at this tick: the lowest i below `buttons`
/// (the pad's button count; at most the record's 32 buttons are looked at)
/// that is down in `now` (entry 1) and was up in `before` (entry 0). Only one
/// per tick; the directions and the any-button entry are not looked at.
/// Returns -1 when there is none, also for `buttons` of 0 or less.
std::int32_t FirstNewPress(const JoyButtonState& before, const JoyButtonState& now,
                           std::int32_t buttons);

}  // namespace sorvane::ui
