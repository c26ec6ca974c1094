// From a joypad record to the mask of held buttons, and the capture's search
// for a new press in it.
#include "document/HeldButtons.h"

namespace sorvane::document {

namespace {
constexpr std::int32_t kMaskButtons = 32;
static_assert(sizeof JoyButtonState{}.Button == kMaskButtons, "one bit a button of the record");
}  // namespace

HeldButtons HeldOf(const JoyButtonState& record) {
    HeldButtons held = 0;
    for (std::int32_t button = 0; button < kMaskButtons; ++button) {
        if (record.Button[button] != 0) held |= HeldButtons{1} << button;
    }
    return held;
}

std::int32_t FirstNewPress(HeldButtons before, HeldButtons now, std::int32_t buttons) {
    const HeldButtons pressed = now & ~before;
    for (std::int32_t i = 0; i < buttons && i < kMaskButtons; ++i) {
        if (IsHeld(pressed, i)) return i;
    }
    return -1;
}

}  // namespace sorvane::document
