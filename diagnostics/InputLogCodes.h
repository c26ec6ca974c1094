// The diagnostic codes of the input devices (area 0x0008), named once for the
// code table and for the input code that reports them. Failures lie below
// 0x0100 in the lower half, progress and successes from 0x0100 on.
#pragma once

#include <cstdint>

// clang-format off
enum InputLogCode : uint32_t {
    LogCodeDirectInputFailed          = 0x80001,  // error
    LogCodeKeyboardCreateFailed       = 0x80002,  // error
    LogCodeKeyboardFormatFailed       = 0x80003,  // error
    LogCodeKeyboardCooperationFailed  = 0x80004,  // error
    LogCodeJoypadEnumerationFailed    = 0x80005,  // warning
    LogCodeJoypadFormatFailed         = 0x80007,  // error
    LogCodeJoypadCooperationFailed    = 0x80008,  // error
    LogCodeJoypadPropertyFailed       = 0x80009,  // error
    LogCodeJoypadNotTaken             = 0x8000D,  // the joypad number
    LogCodeDirectInputCreated         = 0x80101,
    LogCodeKeyboardCreated            = 0x80102,
    LogCodeKeyboardFormatSet          = 0x80103,
    LogCodeKeyboardCooperationSet     = 0x80104,
    LogCodeJoypadCount                = 0x80105,  // the joypad count
    LogCodeJoypadSetupStarted         = 0x80106,  // the joypad number
    LogCodeJoypadFormatSet            = 0x80107,  // the joypad number
    LogCodeJoypadCooperationSet       = 0x80108,  // the joypad number
    LogCodeJoypadPropertiesSet        = 0x80109,  // the joypad number
    LogCodeKeyboardReleased           = 0x8010A,
    LogCodeJoypadReleased             = 0x8010B,  // the joypad number
    LogCodeDirectInputReleased        = 0x8010C,
};
// clang-format on
