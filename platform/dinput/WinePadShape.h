// How Wine's DirectInput shows a pad to the game, decided from what SDL
// knows of it. The game runs under Wine or Proton and stores the button
// numbers it reads there, so the layer numbers every pad the same way.
//
// Wine's joystick bus driver (its SDL backend, the default) hands a pad that
// SDL knows as a game controller to the game as a gamepad of exactly ten
// buttons in a fixed order, read through SDL's game-controller mapping. Any
// other pad keeps SDL's joystick numbers, except that one with six axes and
// at least fourteen buttons counts as a gamepad too and shows only its
// buttons 0 to 9. The prefix's "Map Controllers" option (WinePrefix.h) turns
// the game-controller path off.
#pragma once

#include "platform/dinput/DInputTypes.h"

enum class WinePadShape {
    /// SDL's joystick numbers and counts.
    Joystick,
    /// A plain pad that Wine takes for a gamepad: buttons 0..9 of the pad,
    /// axes 0, 1, 3, 4 as the sticks, axes 2 and 5 as the triggers.
    JoystickGamepad,
    /// A game controller read through SDL's mapping (kGamepadButtonOrder).
    GameController,
    /// A DualShock 4 as its own HID report numbers it (PadPresentation.h):
    /// 14 buttons, square, cross, circle, triangle, L1, R1, L2, R2, Share,
    /// Options, L3, R3, PS, touchpad click.
    DualShock4Hid,
    /// A DualSense likewise: the same 14 (Create for Share), then mute.
    DualSenseHid,
    /// Not offered to the game at all.
    Hidden,
};

/// Buttons of the HID shapes.
inline constexpr unsigned kDualShock4HidButtons = 14;
inline constexpr unsigned kDualSenseHidButtons = 15;

/// Buttons, axes and hats of every gamepad shape: X, Y, Z, Rx, Ry (the two
/// triggers share Z) and one point-of-view hat.
inline constexpr DWORD kGamepadButtons = 10;
inline constexpr DWORD kGamepadAxes = 5;
inline constexpr DWORD kGamepadPovs = 1;

/// The shape of a pad. `game_controller`: SDL has a mapping for it;
/// `map_controllers`: the prefix leaves Wine's game-controller path on;
/// `axes`, `buttons`: SDL's joystick counts. Never fails.
constexpr WinePadShape ShapeOfPad(bool game_controller, bool map_controllers, int axes,
                                  int buttons) {
    if (game_controller && map_controllers) return WinePadShape::GameController;
    if (axes == 6 && buttons >= 14) return WinePadShape::JoystickGamepad;
    return WinePadShape::Joystick;
}

/// The triggers' share of the gamepad's Z axis, as Wine's XInput driver
/// computes it: each trigger scaled from its travel (lo..hi) to 0..255, and Z
/// centred with the left trigger pushing it up and the right one down.
/// Returned on SDL's axis scale (-32768..32767) so that it ranges like any
/// other axis. A value outside lo..hi counts as released, as Wine counts it;
/// lo < hi.
constexpr int SharedTriggerAxis(int left, int right, int lo, int hi) {
    auto to_byte = [lo, hi](int value) {
        if (value < lo || value > hi) return 0;
        const long long span = static_cast<long long>(hi) - lo;
        // Rounded to the nearest step, as MulDiv rounds.
        return static_cast<int>(((static_cast<long long>(value) - lo) * 255 * 2 + span) /
                                (2 * span));
    };
    return (to_byte(left) - to_byte(right)) * 128;
}
