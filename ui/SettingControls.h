// The window's side of the setting rows (kGameSettingFields): each row names
// the control that shows it, and its kind says how a value goes into that
// control and comes out of it:
//
//   kChoice   radio group (TRadioGroup): the selected item's index, -1 for
//             none; a value out of range is clamped on the way in
//   kLevel    track bar (TTrackBar): the position, clamped to its range on
//             the way in
//   kCounter  text field (QLineEdit): the number in decimal; out: an empty
//             text or one that is no number gives 0
//   kButton   drop-down list (TComboBox): the selected entry, that is the
//             0-based button of the first joypad; filled by the window's
//             joypad step (kJoypadFunctions), not here
//
// The controls are found by their names in the window description, so a
// new row needs no code here.
#pragma once

#include <QString>
#include <cstdint>

#include "settings/GameSettings.h"

class QWidget;

namespace sorvane::ui {

/// The control of `row` among the children of `form`; nullptr when the form
/// has no control of that name and of the row's kind.
QWidget* ControlOf(const QWidget& form, const GameSettingField& row);

/// Why `row` cannot be shown in `form`, naming the row and its control (no
/// such control, another kind of control, a kCounter without its reset
/// button, a range the control does not offer); empty when it can.
QString ControlFault(const QWidget& form, const GameSettingField& row);

/// Puts `value` into the row's control through the control's own setter, so
/// that its handlers run as for a change. Does nothing for a kButton row or
/// a row without its control.
void PutIntoControl(const QWidget& form, const GameSettingField& row, std::int32_t value);

/// The value the row's control holds, read as described above; `absent`
/// when the row has no control. For a button list that is only its selected
/// entry (-1 for none); what a save takes from a list also depends on the
/// joypad (TForm1::ValueToSave).
std::int32_t ValueInControl(const QWidget& form, const GameSettingField& row, std::int32_t absent);

}  // namespace sorvane::ui
