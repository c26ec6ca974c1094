// What the joypad layer tells its user of the runtime the pad numbers follow
// (GameRuntime.h) and of the pads the game cannot see (PadPresentation.h),
// so that the window can say it.
#pragma once

#include <string>
#include <vector>

#include "platform/dinput/GameRuntime.h"
#include "platform/dinput/PadPresentation.h"

struct HiddenPad {
    std::string name;  // as SDL names the pad (UTF-8)
    HiddenReason reason = HiddenReason::None;
    friend bool operator==(const HiddenPad&, const HiddenPad&) = default;
};

struct PadRuntimeReport {
    /// The runtime in force: the one found with the player's choice applied.
    GameRuntime runtime;
    RuntimeChoice choice = RuntimeChoice::Detected;
    /// The attached pads the game does not see, in SDL's order, as the
    /// latest enumeration found them.
    std::vector<HiddenPad> hidden;
    /// Pads the runtime reads through hidraw whose report the layer does not
    /// know: they keep SDL's numbers, which may not be the game's.
    std::vector<std::string> unknown_layout;
    friend bool operator==(const PadRuntimeReport&, const PadRuntimeReport&) = default;
};
