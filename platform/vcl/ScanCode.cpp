// Qt key -> PC set-1 scan code (0x80 added for 0xE0-prefixed keys). Native
// scan codes differ per platform and are absent on some (offscreen), so the
// Qt key decides and the native code only tells left from right modifiers.
#include "platform/vcl/ScanCode.h"

#include <array>

// The tables read best one key per line.
// clang-format off
namespace {

// Set-1 codes of the letters A..Z.
constexpr std::array<std::uint8_t, 26> kLetters = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Digits 0..9 on the main block and on the keypad.
constexpr std::array<std::uint8_t, 10> kDigits = {0x0B, 0x02, 0x03, 0x04, 0x05,
                                                  0x06, 0x07, 0x08, 0x09, 0x0A};
constexpr std::array<std::uint8_t, 10> kKeypadDigits = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                                        0x4C, 0x4D, 0x47, 0x48, 0x49};

// Native codes of the right-hand modifiers: X11/Wayland key codes (evdev + 8) and
// Windows scan codes with the extended bit (0x100).
bool IsRightHand(int qtKey, quint32 native) {
    switch (qtKey) {
        case Qt::Key_Shift: return native == 62 || native == 0x36;
        case Qt::Key_Control: return native == 105 || native == 0x11D;
        case Qt::Key_Alt: return native == 108 || native == 0x138;
        case Qt::Key_Meta: return native == 134 || native == 0x15C;
        default: return false;
    }
}

// Keys of the numeric keypad, also with Num Lock off (then Qt reports cursor keys).
std::uint8_t KeypadCode(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kKeypadDigits[qtKey - Qt::Key_0];
    switch (qtKey) {
        case Qt::Key_Insert: return 0x52;
        case Qt::Key_End: return 0x4F;
        case Qt::Key_Down: return 0x50;
        case Qt::Key_PageDown: return 0x51;
        case Qt::Key_Left: return 0x4B;
        case Qt::Key_Clear: return 0x4C;
        case Qt::Key_Right: return 0x4D;
        case Qt::Key_Home: return 0x47;
        case Qt::Key_Up: return 0x48;
        case Qt::Key_PageUp: return 0x49;
        case Qt::Key_Period:
        case Qt::Key_Comma:
        case Qt::Key_Delete: return 0x53;
        case Qt::Key_Asterisk: return 0x37;
        case Qt::Key_Minus: return 0x4A;
        case Qt::Key_Plus: return 0x4E;
        case Qt::Key_Slash: return 0xB5;
        case Qt::Key_Enter:
        case Qt::Key_Return: return 0x9C;
        case Qt::Key_Equal: return 0x8D;
        default: return 0;
    }
}

std::uint8_t MainCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return kLetters[qtKey - Qt::Key_A];
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kDigits[qtKey - Qt::Key_0];
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F10) {
        return static_cast<std::uint8_t>(0x3B + (qtKey - Qt::Key_F1));
    }
    switch (qtKey) {
        case Qt::Key_Escape: return 0x01;
        // Shifted digits of a US layout.
        case Qt::Key_Exclam: return 0x02;
        case Qt::Key_At: return 0x03;
        case Qt::Key_NumberSign: return 0x04;
        case Qt::Key_Dollar: return 0x05;
        case Qt::Key_Percent: return 0x06;
        case Qt::Key_AsciiCircum: return 0x07;
        case Qt::Key_Ampersand: return 0x08;
        case Qt::Key_Asterisk: return 0x09;
        case Qt::Key_ParenLeft: return 0x0A;
        case Qt::Key_ParenRight: return 0x0B;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: return 0x0C;
        case Qt::Key_Equal:
        case Qt::Key_Plus: return 0x0D;
        case Qt::Key_Backspace: return 0x0E;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 0x0F;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft: return 0x1A;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight: return 0x1B;
        case Qt::Key_Return: return 0x1C;
        case Qt::Key_Enter: return 0x9C;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon: return 0x27;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl: return 0x28;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
        case Qt::Key_Zenkaku_Hankaku: return 0x29;
        case Qt::Key_Backslash:
        case Qt::Key_Bar: return 0x2B;
        case Qt::Key_Comma:
        case Qt::Key_Less: return 0x33;
        case Qt::Key_Period:
        case Qt::Key_Greater: return 0x34;
        case Qt::Key_Slash:
        case Qt::Key_Question: return 0x35;
        case Qt::Key_Space: return 0x39;
        case Qt::Key_CapsLock: return 0x3A;
        case Qt::Key_NumLock: return 0x45;
        case Qt::Key_ScrollLock: return 0x46;
        case Qt::Key_F11: return 0x57;
        case Qt::Key_F12: return 0x58;
        case Qt::Key_F13: return 0x64;
        case Qt::Key_F14: return 0x65;
        case Qt::Key_F15: return 0x66;
        case Qt::Key_Hiragana_Katakana:
        case Qt::Key_Katakana:
        case Qt::Key_Hiragana: return 0x70;
        case Qt::Key_Henkan: return 0x79;
        case Qt::Key_Muhenkan: return 0x7B;
        case Qt::Key_yen: return 0x7D;
        case Qt::Key_Kanji: return 0x94;
        case Qt::Key_Stop: return 0x95;
        case Qt::Key_AltGr: return 0xB8;
        case Qt::Key_Print:
        case Qt::Key_SysReq: return 0xB7;
        case Qt::Key_Pause: return 0xC5;
        case Qt::Key_Home: return 0xC7;
        case Qt::Key_Up: return 0xC8;
        case Qt::Key_PageUp: return 0xC9;
        case Qt::Key_Left: return 0xCB;
        case Qt::Key_Right: return 0xCD;
        case Qt::Key_End: return 0xCF;
        case Qt::Key_Down: return 0xD0;
        case Qt::Key_PageDown: return 0xD1;
        case Qt::Key_Insert: return 0xD2;
        case Qt::Key_Delete: return 0xD3;
        case Qt::Key_Super_L: return 0xDB;
        case Qt::Key_Super_R: return 0xDC;
        case Qt::Key_Menu: return 0xDD;
        case Qt::Key_PowerOff: return 0xDE;
        case Qt::Key_Sleep: return 0xDF;
        default: return 0;
    }
}

}  // namespace
// clang-format on

std::uint8_t ScanCodeOf(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
    switch (qtKey) {
        case Qt::Key_Shift:
            return IsRightHand(qtKey, nativeScanCode) ? 0x36 : 0x2A;
        case Qt::Key_Control:
            return IsRightHand(qtKey, nativeScanCode) ? 0x9D : 0x1D;
        case Qt::Key_Alt:
            return IsRightHand(qtKey, nativeScanCode) ? 0xB8 : 0x38;
        case Qt::Key_Meta:
            return IsRightHand(qtKey, nativeScanCode) ? 0xDC : 0xDB;
        default:
            break;
    }
    if (modifiers & Qt::KeypadModifier) {
        if (const std::uint8_t code = KeypadCode(qtKey)) return code;
    }
    return MainCode(qtKey);
}
