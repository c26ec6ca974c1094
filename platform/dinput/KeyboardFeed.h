// How the window layer tells this layer which keys are held. The keyboard
// device reports exactly the keys fed here; the window feeds the key events
// of the application's active window and releases everything when that window
// loses the focus (foreground, non-exclusive keyboard).
#pragma once

#include <cstdint>

/// Marks key `dik` (a DIK_ key code, 1..255) as held or released. 0 is ignored.
void DInputFeedKey(std::uint8_t dik, bool down);

/// Releases every key, as when the application's window is deactivated.
void DInputReleaseAllKeys();
