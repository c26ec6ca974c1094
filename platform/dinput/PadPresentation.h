// How the game sees one pad under its runtime (GameRuntime.h): the table the
// joypad layer numbers every pad by. What changes with the runtime, with the
// release that brought each change:
//
// - Wine 9.1 ("winebus: Prefer hidraw backends for DS4 and DS5 gamepads")
//   and Proton hand a DualShock 4 (054c:05c4, 09cc, 0ba0) or a DualSense
//   (054c:0ce6, Edge 0df2) to the game as the pad's own HID report, whose
//   buttons are numbered in the report's order (DualShock4Hid,
//   DualSenseHid), unless the prefix's DisableHidraw is set, or (Wine 10.13,
//   "winebus: Support per-device/vendor hidraw registry option") its
//   Devices\054C[/PPPP] key's Hidraw is 0, or Proton's PROTON_DISABLE_HIDRAW
//   names the pad. Such a pad whose hidraw node the player cannot open is
//   dropped: Wine takes it through no other path.
// - Proton with Steam Input on for PlayStation pads: the game sees Steam's
//   own gamepad (28de:11ff) in the pad's place, ten buttons in XInput order.
// - Up to Wine 10.8, a joystick that reaches the game through SDL's joystick
//   path with no axis is not offered at all ("winebus: Fix detection of
//   devices with no axis", Wine 10.9; Proton 10 carries the fix).
// - Everything else as WinePadShape.h: game controllers as a 10-button
//   gamepad while "Map Controllers" is on, other pads by SDL's numbers.
#pragma once

#include <cstdint>

#include "platform/dinput/GameRuntime.h"
#include "platform/dinput/WinePadShape.h"

/// What the layer knows of a pad before it opens it.
struct PadFacts {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    /// SDL has a game-controller mapping for it.
    bool game_controller = false;
    /// SDL's joystick counts.
    int axes = 0;
    int buttons = 0;
    /// Whether the player can open the pad's hidraw node (true when the pad
    /// has none, or it is not known).
    bool hidraw_usable = true;
};

enum class HiddenReason {
    None,
    /// Wine takes the pad through hidraw, and the player cannot open its node.
    HidrawNode,
    /// Wine before 10.9 offers no joystick without axes.
    NoAxes,
};

struct PadPresentation {
    WinePadShape shape = WinePadShape::Joystick;
    HiddenReason hidden = HiddenReason::None;
    /// Steam's own gamepad stands in for the pad (Proton with Steam Input).
    bool steam_virtual = false;
    /// Wine takes the pad through hidraw, and it is no PlayStation pad: its
    /// numbers are those of its own HID report, which the layer does not
    /// know; SDL's numbers are shown.
    bool unknown_hid_layout = false;
    friend bool operator==(const PadPresentation&, const PadPresentation&) = default;
};

bool IsDualShock4(std::uint16_t vendor, std::uint16_t product);
bool IsDualSense(std::uint16_t vendor, std::uint16_t product);

/// Whether the runtime's Wine version decides how `pad` is shown: only then
/// does a caller need to ask for a version it does not know.
bool VersionMatters(const GameRuntime& runtime, const PadFacts& pad);

/// How the game sees `pad` under `runtime`, by the table of the file comment.
/// A runtime without a version counts as the newest Wine. Never fails.
PadPresentation PresentPad(const GameRuntime& runtime, const PadFacts& pad);
