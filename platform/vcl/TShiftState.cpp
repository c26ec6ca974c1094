// Conversion of Qt's modifier and button flags into a TShiftState.
#include "platform/vcl/TShiftState.h"

TShiftState TShiftState::From(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState state;
    if (modifiers & Qt::ShiftModifier) state << ssFlag::ssShift;
    if (modifiers & Qt::AltModifier) state << ssFlag::ssAlt;
    if (modifiers & Qt::ControlModifier) state << ssFlag::ssCtrl;
    if (buttons & Qt::LeftButton) state << ssFlag::ssLeft;
    if (buttons & Qt::RightButton) state << ssFlag::ssRight;
    if (buttons & Qt::MiddleButton) state << ssFlag::ssMiddle;
    return state;
}
