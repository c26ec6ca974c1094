// Translation of Qt key events into the key codes of the 256-byte keyboard
// state, the codes that platform/dinput/DIKeys.h names.
#pragma once

#include <Qt>
#include <QtGlobal>
#include <cstdint>

/// The code of the key that produced `qtKey`. Qt::KeypadModifier tells the numeric keypad
/// apart (digits, point, operators, Enter; with Num Lock off its cursor keys). The two
/// Shift, Ctrl, Alt and Windows keys are told apart by `nativeScanCode` where the platform
/// gives one (X11/Wayland key codes or Windows scan codes), the left one otherwise.
/// Symbols are mapped to their keys on a US layout. Returns 0 for keys without a code.
std::uint8_t ScanCodeOf(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
