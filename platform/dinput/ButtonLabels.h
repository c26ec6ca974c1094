// The names printed on a game controller's buttons, in the game's order: for
// the gamepad shape (WinePadShape.h) A, B, X, Y, left and right shoulder,
// Back, Start, left and right stick; for a PlayStation pad's own HID report
// its order. The window shows them
// beside the numbers so that a player finds a button by what the pad says.
#pragma once

#include "platform/dinput/DInputTypes.h"

enum class ButtonLabelStyle {
    /// A plain pad: its buttons have no printed names the layer knows.
    None,
    /// Xbox pads and every other game controller: the XInput names.
    XInput,
    PlayStation3,
    PlayStation4,
    PlayStation5,
    /// A DualShock 4 or DualSense in the order of its own HID report
    /// (WinePadShape::DualShock4Hid, DualSenseHid).
    DualShock4Hid,
    DualSenseHid,
};

/// The UTF-8 name of button `button` (0-based, the game's number) in
/// `style`; null for ButtonLabelStyle::None and for a button the style has
/// no name for (from 10 up; from 14 or 15 up for the HID orders).
const char* ButtonLabel(ButtonLabelStyle style, DWORD button);
