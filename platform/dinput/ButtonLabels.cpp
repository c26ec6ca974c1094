// Printed button names of game controllers, by family.
#include "platform/dinput/ButtonLabels.h"

#include <array>

#include "platform/dinput/WinePadShape.h"

namespace {

using Labels = std::array<const char*, kGamepadButtons>;

constexpr Labels kXInput = {"A", "B", "X", "Y", "LB", "RB", "Back", "Start", "LS", "RS"};
constexpr Labels kPlayStation3 = {"×", "○", "□", "△", "L1", "R1", "Select", "Start", "L3", "R3"};
constexpr Labels kPlayStation4 = {"×", "○", "□", "△", "L1", "R1", "Share", "Options", "L3", "R3"};
constexpr Labels kPlayStation5 = {"×", "○", "□", "△", "L1", "R1", "Create", "Options", "L3", "R3"};

// The HID reports' orders.
constexpr std::array<const char*, kDualShock4HidButtons> kDualShock4Hid = {
    "□", "×", "○", "△", "L1", "R1", "L2", "R2", "Share", "Options", "L3", "R3", "PS", "Touchpad"};
constexpr std::array<const char*, kDualSenseHidButtons> kDualSenseHid = {
    "□",      "×",       "○",  "△",  "L1", "R1",       "L2",  "R2",
    "Create", "Options", "L3", "R3", "PS", "Touchpad", "Mute"};

template <std::size_t N>
const char* At(const std::array<const char*, N>& labels, DWORD button) {
    return button < N ? labels[button] : nullptr;
}

}  // namespace

const char* ButtonLabel(ButtonLabelStyle style, DWORD button) {
    switch (style) {
        case ButtonLabelStyle::XInput:
            return At(kXInput, button);
        case ButtonLabelStyle::PlayStation3:
            return At(kPlayStation3, button);
        case ButtonLabelStyle::PlayStation4:
            return At(kPlayStation4, button);
        case ButtonLabelStyle::PlayStation5:
            return At(kPlayStation5, button);
        case ButtonLabelStyle::DualShock4Hid:
            return At(kDualShock4Hid, button);
        case ButtonLabelStyle::DualSenseHid:
            return At(kDualSenseHid, button);
        case ButtonLabelStyle::None:
            break;
    }
    return nullptr;
}
