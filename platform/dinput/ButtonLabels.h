// The names printed on a game controller's buttons, for the buttons of the
// gamepad shape (WinePadShape.h) in the game's order: A, B, X, Y, left and
// right shoulder, Back, Start, left and right stick. The window shows them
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
};

/// The UTF-8 name of button `button` (0-based, the game's number) in
/// `style`; null for ButtonLabelStyle::None and for a button from 10 up.
const char* ButtonLabel(ButtonLabelStyle style, DWORD button);
