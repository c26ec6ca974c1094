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

}  // namespace

const char* ButtonLabel(ButtonLabelStyle style, DWORD button) {
    if (button >= kGamepadButtons) return nullptr;
    switch (style) {
        case ButtonLabelStyle::XInput:
            return kXInput[button];
        case ButtonLabelStyle::PlayStation3:
            return kPlayStation3[button];
        case ButtonLabelStyle::PlayStation4:
            return kPlayStation4[button];
        case ButtonLabelStyle::PlayStation5:
            return kPlayStation5[button];
        case ButtonLabelStyle::None:
            break;
    }
    return nullptr;
}
