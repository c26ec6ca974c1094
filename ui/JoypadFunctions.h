// The six joypad functions in their one fixed order (0 Shot, 1 Bomb,
// 2 Change, 3 Reverse, 4 Screenshot, 5 Pause): settings key, record field,
// list, box, box captions for both control styles and the name used in the
// prompts of the automatic assignment. Everything that walks over the
// functions uses this table, so the order cannot drift between the lists,
// the save, the captions and the capture.
//
// Note that the file keeps its own key order (PAUSE before SSHOT); never index
// this table by file position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "settings/GameSettings.h"
#include "ui_Unit1.h"

namespace sorvane::ui {

struct JoypadFunction {
    const char* key;                    // settings key (ASCII)
    std::int32_t GameSettings::*field;  // the stored button index
    TComboBox* Ui_TForm1::*list;        // the drop-down list of buttons
    QGroupBox* Ui_TForm1::*box;         // the group box around the list
    const char* captionRolling;         // box caption, control style 0 (UTF-8)
    const char* captionPinpoint;        // box caption, control style 1 (UTF-8)
    const char* promptName;             // name in the assignment prompts (UTF-8)
};

inline constexpr std::size_t kJoypadFunctionCount = 6;

/// Whether a first joypad with `buttons` buttons can be used: one with fewer
/// than 4 counts as no joypad at all (its buttons are never listed or
/// captured).
constexpr bool UsableJoypad(std::int32_t buttons) { return buttons >= 4; }

inline constexpr std::array<JoypadFunction, kJoypadFunctionCount> kJoypadFunctions{{
    {"SHOT", &GameSettings::SHOT, &Ui_TForm1::ShotButtonBox, &Ui_TForm1::ShotSettingBox,
     "ショット/決定", "ショット/決定", "ショット/決定"},
    {"BOMB", &GameSettings::BOMB, &Ui_TForm1::BombButtonBox, &Ui_TForm1::BombSettingBox,
     "ボム/キャンセル", "ボム/キャンセル", "ボム/キャンセル"},
    {"CHANGE", &GameSettings::CHANGE, &Ui_TForm1::ChangeButtonBox, &Ui_TForm1::ChangeSettingBox,
     "チェンジ(順方向)", "フォーメーションI", "チェンジ(順方向)"},
    {"REVERSE", &GameSettings::REVERSE, &Ui_TForm1::ReverseButtonBox, &Ui_TForm1::ReverseSettingBox,
     "チェンジ(逆方向)", "フォーメーションII", "チェンジ(逆方向)"},
    {"SSHOT", &GameSettings::SSHOT, &Ui_TForm1::ScreenShotButtonBox,
     &Ui_TForm1::ScreenShotSettingBox, "スクリーンショット", "スクリーンショット",
     "スクリーンショット"},
    {"PAUSE", &GameSettings::PAUSE, &Ui_TForm1::PauseButtonBox, &Ui_TForm1::PauseSettingBox,
     "ポーズ", "ポーズ", "ポーズ"},
}};

}  // namespace sorvane::ui
