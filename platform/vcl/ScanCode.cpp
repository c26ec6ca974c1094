// Qt key -> the keyboard layer's key code (DIKeys.h names every code once).
// Native scan codes differ per platform and are absent on some (offscreen),
// so the Qt key decides and the native code only tells left from right
// modifiers.
#include "platform/vcl/ScanCode.h"

#include <array>

#include "platform/dinput/DIKeys.h"

// The tables read best one key per line.
// clang-format off
namespace {

// The keys of the letters A..Z and of the digits 0..9, on the main block and
// on the keypad.
constexpr std::array<std::uint8_t, 26> kLetters = {
    DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I, DIK_J, DIK_K, DIK_L, DIK_M,
    DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R, DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
// Indexed by the digit itself. A table is needed because DirectInput numbers the 0 key after 9,
// not before 1.
constexpr std::array<std::uint8_t, 10> kDigits = {DIK_0, DIK_1, DIK_2, DIK_3, DIK_4,
                                                  DIK_5, DIK_6, DIK_7, DIK_8, DIK_9};
// Also indexed by the digit, as the keypad codes follow the rows of keys and not the order of the
// digits.
constexpr std::array<std::uint8_t, 10> kKeypadDigits = {
    DIK_NUMPAD0, DIK_NUMPAD1, DIK_NUMPAD2, DIK_NUMPAD3, DIK_NUMPAD4,
    DIK_NUMPAD5, DIK_NUMPAD6, DIK_NUMPAD7, DIK_NUMPAD8, DIK_NUMPAD9};

// Native codes of the right-hand modifiers: X11/Wayland key codes (evdev + 8) and
// Windows scan codes with the extended bit (0x100).
bool IsRightHand(int qtKey, quint32 native) {
    // The Qt key narrows the test first, so codes of both schemes can share a line: right Shift is
    // 54 in evdev, giving 62 with the offset of 8, and 0x36 on Windows. A code that matches
    // neither, such as 0 where none is supplied, counts as the left key.
    switch (qtKey) {
        case Qt::Key_Shift: return native == 62 || native == 0x36;
        // 105 is evdev's 97 plus 8, and 0x11D is scan code 0x1D with the extended bit.
        case Qt::Key_Control: return native == 105 || native == 0x11D;
        case Qt::Key_Alt: return native == 108 || native == 0x138;
        case Qt::Key_Meta: return native == 134 || native == 0x15C;
        default: return false;
    }
}

// Keys of the numeric keypad, also with Num Lock off (then Qt reports cursor keys).
std::uint8_t KeypadCode(int qtKey) {
    // With Num Lock on, Key_7 gives index 7 and so DIK_NUMPAD7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kKeypadDigits[qtKey - Qt::Key_0];
    switch (qtKey) {
        case Qt::Key_Insert: return DIK_NUMPAD0;
        case Qt::Key_End: return DIK_NUMPAD1;
        case Qt::Key_Down: return DIK_NUMPAD2;
        case Qt::Key_PageDown: return DIK_NUMPAD3;
        case Qt::Key_Left: return DIK_NUMPAD4;
        // Qt reports the middle key, 5, as Clear when Num Lock is off.
        case Qt::Key_Clear: return DIK_NUMPAD5;
        case Qt::Key_Right: return DIK_NUMPAD6;
        case Qt::Key_Home: return DIK_NUMPAD7;
        case Qt::Key_Up: return DIK_NUMPAD8;
        case Qt::Key_PageUp: return DIK_NUMPAD9;
        // The decimal key gives a period or a comma depending on the layout, and Delete with Num
        // Lock off.
        case Qt::Key_Period:
        case Qt::Key_Comma:
        case Qt::Key_Delete: return DIK_DECIMAL;
        case Qt::Key_Asterisk: return DIK_MULTIPLY;
        case Qt::Key_Minus: return DIK_SUBTRACT;
        case Qt::Key_Plus: return DIK_ADD;
        case Qt::Key_Slash: return DIK_DIVIDE;
        // The caller has already seen the keypad modifier, so either name means the keypad's key
        // here. MainCode keeps the two apart.
        case Qt::Key_Enter:
        case Qt::Key_Return: return DIK_NUMPADENTER;
        case Qt::Key_Equal: return DIK_NUMPADEQUALS;
        // Zero tells ScanCodeOf to try MainCode instead.
        default: return 0;
    }
}

// Qt names many keys by the character they produce, so a shifted symbol shares a case with its
// unshifted partner to reach the same physical key. Letters need no such pair, because Qt reports
// Key_A with or without Shift.
std::uint8_t MainCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return kLetters[qtKey - Qt::Key_A];
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kDigits[qtKey - Qt::Key_0];
    // These ten codes are consecutive, so F5 is DIK_F1 + 4. DIK_F11 does not follow DIK_F10 in
    // DirectInput's numbering, which is why F11 to F15 are listed singly below.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F10) {
        return static_cast<std::uint8_t>(DIK_F1 + (qtKey - Qt::Key_F1));
    }
    switch (qtKey) {
        case Qt::Key_Escape: return DIK_ESCAPE;
        // Shifted digits of a US layout.
        case Qt::Key_Exclam: return DIK_1;
        case Qt::Key_At: return DIK_2;
        case Qt::Key_NumberSign: return DIK_3;
        case Qt::Key_Dollar: return DIK_4;
        case Qt::Key_Percent: return DIK_5;
        case Qt::Key_AsciiCircum: return DIK_6;
        case Qt::Key_Ampersand: return DIK_7;
        // Reached for Shift+8. A star with the keypad modifier has already become DIK_MULTIPLY in
        // KeypadCode, and minus, plus and slash divide in the same way.
        case Qt::Key_Asterisk: return DIK_8;
        case Qt::Key_ParenLeft: return DIK_9;
        case Qt::Key_ParenRight: return DIK_0;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: return DIK_MINUS;
        case Qt::Key_Equal:
        case Qt::Key_Plus: return DIK_EQUALS;
        case Qt::Key_Backspace: return DIK_BACK;
        // Qt reports Shift+Tab as Backtab, though it is the same key.
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return DIK_TAB;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft: return DIK_LBRACKET;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight: return DIK_RBRACKET;
        case Qt::Key_Return: return DIK_RETURN;
        // Gives the keypad's code even when the event lacks the keypad modifier.
        case Qt::Key_Enter: return DIK_NUMPADENTER;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon: return DIK_SEMICOLON;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl: return DIK_APOSTROPHE;
        // On Japanese keyboards the Zenkaku/Hankaku key sits where a US layout has the backquote,
        // so it shares that code.
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
        case Qt::Key_Zenkaku_Hankaku: return DIK_GRAVE;
        case Qt::Key_Backslash:
        case Qt::Key_Bar: return DIK_BACKSLASH;
        case Qt::Key_Comma:
        case Qt::Key_Less: return DIK_COMMA;
        case Qt::Key_Period:
        case Qt::Key_Greater: return DIK_PERIOD;
        case Qt::Key_Slash:
        case Qt::Key_Question: return DIK_SLASH;
        case Qt::Key_Space: return DIK_SPACE;
        case Qt::Key_CapsLock: return DIK_CAPITAL;
        case Qt::Key_NumLock: return DIK_NUMLOCK;
        case Qt::Key_ScrollLock: return DIK_SCROLL;
        case Qt::Key_F11: return DIK_F11;
        case Qt::Key_F12: return DIK_F12;
        case Qt::Key_F13: return DIK_F13;
        case Qt::Key_F14: return DIK_F14;
        case Qt::Key_F15: return DIK_F15;
        // One physical key on Japanese keyboards, which can be reported under different names.
        case Qt::Key_Hiragana_Katakana:
        case Qt::Key_Katakana:
        case Qt::Key_Hiragana: return DIK_KANA;
        case Qt::Key_Henkan: return DIK_CONVERT;
        case Qt::Key_Muhenkan: return DIK_NOCONVERT;
        case Qt::Key_yen: return DIK_YEN;
        case Qt::Key_Kanji: return DIK_KANJI;
        case Qt::Key_Stop: return DIK_STOP;
        // AltGr is the right-hand Alt key by definition, so no native code is needed to tell its
        // side.
        case Qt::Key_AltGr: return DIK_RMENU;
        case Qt::Key_Print:
        case Qt::Key_SysReq: return DIK_SYSRQ;
        case Qt::Key_Pause: return DIK_PAUSE;
        case Qt::Key_Home: return DIK_HOME;
        case Qt::Key_Up: return DIK_UP;
        case Qt::Key_PageUp: return DIK_PRIOR;
        case Qt::Key_Left: return DIK_LEFT;
        case Qt::Key_Right: return DIK_RIGHT;
        case Qt::Key_End: return DIK_END;
        case Qt::Key_Down: return DIK_DOWN;
        case Qt::Key_PageDown: return DIK_NEXT;
        case Qt::Key_Insert: return DIK_INSERT;
        case Qt::Key_Delete: return DIK_DELETE;
        // These two names already carry the side, unlike Key_Meta, which ScanCodeOf settles by the
        // native code.
        case Qt::Key_Super_L: return DIK_LWIN;
        case Qt::Key_Super_R: return DIK_RWIN;
        case Qt::Key_Menu: return DIK_APPS;
        case Qt::Key_PowerOff: return DIK_POWER;
        case Qt::Key_Sleep: return DIK_SLEEP;
        // Zero means that the key has no code in this table, and ScanCodeOf passes it on to its
        // caller.
        default: return 0;
    }
}

}  // namespace
// clang-format on

std::uint8_t ScanCodeOf(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
    // The two-sided modifiers come first because they alone need the native code. MainCode has no
    // case for them, so without this switch they would come out as 0.
    switch (qtKey) {
        case Qt::Key_Shift:
            return IsRightHand(qtKey, nativeScanCode) ? DIK_RSHIFT : DIK_LSHIFT;
        case Qt::Key_Control:
            return IsRightHand(qtKey, nativeScanCode) ? DIK_RCONTROL : DIK_LCONTROL;
        case Qt::Key_Alt:
            return IsRightHand(qtKey, nativeScanCode) ? DIK_RMENU : DIK_LMENU;
        case Qt::Key_Meta:
            return IsRightHand(qtKey, nativeScanCode) ? DIK_RWIN : DIK_LWIN;
        default:
            break;
    }
    // Must come before MainCode, which knows nothing of the keypad modifier: Key_7 with it is
    // DIK_NUMPAD7, without it DIK_7.
    if (modifiers & Qt::KeypadModifier) {
        // A keypad event whose key KeypadCode does not list, such as Num Lock, falls through and
        // still gets its code from MainCode.
        if (const std::uint8_t code = KeypadCode(qtKey)) return code;
    }
    return MainCode(qtKey);
}
