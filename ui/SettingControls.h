// The 18 settings of the main window in one table: for each, the field of
// GameSettings that holds it, the control that shows it and, by the kind of
// that control, how a value goes into it and comes out of it:
//
//   radio group (TRadioGroup)  the index of the selected item, -1 for none;
//                              a value out of range is clamped on the way in
//   track bar (TTrackBar)      the position, clamped to 0..128 on the way in
//   text field (QLineEdit)     the number in decimal; out: an empty text or
//                              one that is no number gives 0
//   button list (TComboBox)    the selected entry, that is the 0-based button
//                              of the first joypad; filled by the joypad step
//                              of ShowSettings (kJoypadFunctions), not here
//
// The rows stand in the order in which ShowSettings puts them into the
// controls. That order matters: a control's setter runs its handlers as a
// user's change would (a radio group relabels the function boxes, a bar its
// label). Showing, saving, the window's record of what it last showed and
// the merge with a file another program changed all walk this table, so a
// new setting is one more row here.
#pragma once

#include <array>
#include <cstdint>
#include <variant>

#include "settings/GameSettings.h"
#include "ui_Unit1.h"

namespace sorvane::ui {

/// The control of a setting, as a member of the window description.
using SettingControlMember = std::variant<TRadioGroup * Ui_TForm1::*, TTrackBar * Ui_TForm1::*,
                                          QLineEdit * Ui_TForm1::*, TComboBox * Ui_TForm1::*>;

struct SettingControl {
    std::int32_t GameSettings::*field;
    SettingControlMember control;
};

inline constexpr std::size_t kSettingCount = 18;

inline constexpr std::array<SettingControl, kSettingCount> kSettingControls{{
    {&GameSettings::WINDOW, &Ui_TForm1::WindowSetting},
    {&GameSettings::FRAMESKIP, &Ui_TForm1::FrameSkipSetting},
    {&GameSettings::ANTIALIAS, &Ui_TForm1::AntiAliasSetting},
    {&GameSettings::FRAMEVIEW, &Ui_TForm1::FPSViewSetting},
    {&GameSettings::STARTUP, &Ui_TForm1::StartupDialogSetting},
    {&GameSettings::SCREENSHOT, &Ui_TForm1::ScreenShotSwitch},
    {&GameSettings::FORMTYPE, &Ui_TForm1::ControlSettingGroup},
    {&GameSettings::MUSICVOLUME, &Ui_TForm1::MusicVolumeBar},
    {&GameSettings::SEVOLUME, &Ui_TForm1::SEVolumeBar},
    {&GameSettings::VOICE, &Ui_TForm1::TalkVoiceSetting},
    {&GameSettings::VIEWCAPSULE, &Ui_TForm1::ViewCapsuleCountSetting},
    {&GameSettings::SSCOUNT, &Ui_TForm1::SShotCount},
    // The joypad step: the function order of kJoypadFunctions.
    {&GameSettings::SHOT, &Ui_TForm1::ShotButtonBox},
    {&GameSettings::BOMB, &Ui_TForm1::BombButtonBox},
    {&GameSettings::CHANGE, &Ui_TForm1::ChangeButtonBox},
    {&GameSettings::REVERSE, &Ui_TForm1::ReverseButtonBox},
    {&GameSettings::SSHOT, &Ui_TForm1::ScreenShotButtonBox},
    {&GameSettings::PAUSE, &Ui_TForm1::PauseButtonBox},
}};

/// True for a row whose control is one of the six button lists.
bool IsButtonList(const SettingControl& row);

/// The widget of `row` in `form`.
QWidget* ControlOf(const Ui_TForm1& form, const SettingControl& row);

/// Puts `value` into the row's control through the control's own setter, so
/// that its handlers run as for a change. Does nothing for a button list.
void PutIntoControl(const Ui_TForm1& form, const SettingControl& row, std::int32_t value);

/// The value the row's control holds, read as described above. For a button
/// list that is only its selected entry (-1 for none); what a save takes from
/// a list also depends on the joypad (TForm1::ValueToSave).
std::int32_t ValueInControl(const Ui_TForm1& form, const SettingControl& row);

}  // namespace sorvane::ui
