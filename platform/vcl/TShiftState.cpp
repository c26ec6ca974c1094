// Conversion of Qt's modifier flags into a TShiftState.
#include "platform/vcl/TShiftState.h"

TShiftState TShiftState::From(Qt::KeyboardModifiers modifiers) {
    TShiftState state;
    if (modifiers & Qt::ShiftModifier) state.bits_ |= Bit(ssFlag::ssShift);
    if (modifiers & Qt::ControlModifier) state.bits_ |= Bit(ssFlag::ssCtrl);
    return state;
}
