// The snapshots of the automatic button assignment: joypad 0's record at the
// current tick and at the previous one. They belong to the window module, not
// to a window instance, live for the whole run and keep their contents after a
// capture ends; only the next start clears them.
#pragma once

#include "input/JoyButtonState.h"

extern JoyButtonState PadNow;
extern JoyButtonState PadBefore;
