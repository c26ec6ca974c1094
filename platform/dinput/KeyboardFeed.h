// How the window layer tells this layer which keys are held. The keyboard
// device reports exactly the keys fed here; the window feeds the key events
// of the application's active window and releases everything when that window
// loses the focus (foreground, non-exclusive keyboard).
//
// Why it is there: this layer starts SDL without video, so nothing below the
// window sees a key. The input code sets up and reads a keyboard device next
// to the joypads, and the window's start-up (ui/ApplicationSetup.cpp) hooks
// the application's key events to this feed so that the device reads the
// keys the user actually holds rather than a keyboard that never changes.
#pragma once

#include <array>
#include <cstdint>

/// Marks key `dik` (a DIK_ key code, 1..255) as held or released. 0 is ignored.
void DInputFeedKey(std::uint8_t dik, bool down);

/// Releases every key, as when the application's window is deactivated.
void DInputReleaseAllKeys();

/// The keys held now: byte k is 0x80 while key code k is held, 0 otherwise.
/// This is what the keyboard device copies into its 256-byte state.
const std::array<std::uint8_t, 256>& DInputHeldKeys();
