// The runtime's table of how the game sees a pad.
#include "platform/dinput/PadPresentation.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a Proton hidraw list names the pad: Proton looks for
// "0xVVVV/0xPPPP" anywhere in it, without regard to case.
bool ListNames(std::string_view list, std::uint16_t vendor, std::uint16_t product) {
    std::array<char, 16> needle{};
    std::snprintf(needle.data(), needle.size(), "0x%04x/0x%04x", vendor, product);
    const std::string_view want(needle.data(), 13);
    for (std::size_t i = 0; i + want.size() <= list.size(); ++i) {
        std::size_t k = 0;
        while (k < want.size() && Lower(list[i + k]) == want[k]) ++k;
        if (k == want.size()) return true;
    }
    return false;
}

// The newest behaviour, for a runtime whose version is not known.
constexpr WineVersion kNewest{999, 0};

WineVersion VersionOf(const GameRuntime& runtime) { return runtime.version.value_or(kNewest); }

// Whether Wine hands the pad to the game through hidraw.
bool TakenThroughHidraw(const GameRuntime& runtime, const PadFacts& pad) {
    const bool playstation =
        IsDualShock4(pad.vendor, pad.product) || IsDualSense(pad.vendor, pad.product);
    const WinebusOptions& bus = runtime.bus;
    if (runtime.kind == RuntimeKind::Proton) {
        if (bus.disable_hidraw || runtime.proton_disable_hidraw == "1" ||
            ListNames(runtime.proton_disable_hidraw, pad.vendor, pad.product))
            return false;
        return playstation || ListNames(runtime.proton_enable_hidraw, pad.vendor, pad.product);
    }
    const WineVersion version = VersionOf(runtime);
    if (!version.AtLeast(9, 1) || bus.disable_hidraw) return false;
    if (version.AtLeast(10, 13))
        for (const WinebusOptions::DeviceRule& rule : bus.devices)
            if (rule.vendor == pad.vendor && (rule.product == -1 || rule.product == pad.product))
                return rule.hidraw;
    if (playstation) return true;
    for (const WinebusOptions::Id& id : bus.enable_hidraw)
        if (id.vendor == pad.vendor && id.product == pad.product) return true;
    return false;
}

bool OffersJoysticksWithoutAxes(const GameRuntime& runtime) {
    const WineVersion version = VersionOf(runtime);
    return runtime.kind == RuntimeKind::Proton ? version.AtLeast(10, 0) : version.AtLeast(10, 9);
}

}  // namespace

bool IsDualShock4(std::uint16_t vendor, std::uint16_t product) {
    return vendor == 0x054c && (product == 0x05c4 || product == 0x09cc || product == 0x0ba0);
}

bool IsDualSense(std::uint16_t vendor, std::uint16_t product) {
    return vendor == 0x054c && (product == 0x0ce6 || product == 0x0df2);
}

PadPresentation PresentPad(const GameRuntime& runtime, const PadFacts& pad) {
    PadPresentation shown;
    const bool dualshock = IsDualShock4(pad.vendor, pad.product);
    const bool dualsense = IsDualSense(pad.vendor, pad.product);
    if (runtime.kind == RuntimeKind::Proton && runtime.steam_input_ps && (dualshock || dualsense)) {
        shown.shape = WinePadShape::GameController;
        shown.steam_virtual = true;
        return shown;
    }
    if (TakenThroughHidraw(runtime, pad)) {
        if (!pad.hidraw_usable) {
            shown.shape = WinePadShape::Hidden;
            shown.hidden = HiddenReason::HidrawNode;
            return shown;
        }
        // The HID report's order needs SDL's mapping to be read; without
        // one the pad keeps SDL's numbers, as an unknown report would.
        if ((dualshock || dualsense) && pad.game_controller) {
            shown.shape = dualshock ? WinePadShape::DualShock4Hid : WinePadShape::DualSenseHid;
            return shown;
        }
        shown.shape = WinePadShape::Joystick;
        shown.unknown_hid_layout = true;
        return shown;
    }
    shown.shape =
        ShapeOfPad(pad.game_controller, runtime.bus.map_controllers, pad.axes, pad.buttons);
    if (shown.shape == WinePadShape::Joystick && pad.axes == 0 &&
        !OffersJoysticksWithoutAxes(runtime)) {
        shown.shape = WinePadShape::Hidden;
        shown.hidden = HiddenReason::NoAxes;
    }
    return shown;
}

bool VersionMatters(const GameRuntime& runtime, const PadFacts& pad) {
    if (runtime.version || runtime.kind == RuntimeKind::Proton) return false;
    // The releases at which the table changes, and the newest.
    GameRuntime at = runtime;
    at.version = WineVersion{9, 0};
    const PadPresentation first = PresentPad(at, pad);
    for (const WineVersion version : {WineVersion{9, 1}, WineVersion{10, 9}, WineVersion{10, 13}}) {
        at.version = version;
        if (!(PresentPad(at, pad) == first)) return true;
    }
    return !(PresentPad(runtime, pad) == first);
}
