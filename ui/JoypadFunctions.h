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

#include <QtGlobal>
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
    const char* captionRolling;         // box caption, control style 0 (UTF-8 source text)
    const char* captionPinpoint;        // box caption, control style 1 (UTF-8 source text)
    const char* promptName;             // name in the assignment prompts (UTF-8 source text)
};

/// Whether a first joypad with `buttons` buttons can be used: one with fewer
/// than 4 counts as no joypad at all (its buttons are never listed or
/// captured).
constexpr bool UsableJoypad(std::int32_t buttons) { return buttons >= 4; }

/// The game's joystick state carries buttons 0 to 31: a pad's further
/// buttons can never fire a function, so no list offers them.
inline constexpr std::int32_t kGameButtons = 32;

/// The buttons the lists offer of a first joypad with `buttons` buttons.
constexpr std::int32_t ListedButtons(std::int32_t buttons) {
    return buttons < kGameButtons ? buttons : kGameButtons;
}

// The captions and names are source texts of the window's translation.
inline constexpr auto kJoypadFunctions = std::to_array<JoypadFunction>({
    {"SHOT", &GameSettings::SHOT, &Ui_TForm1::ShotButtonBox, &Ui_TForm1::ShotSettingBox,
     QT_TRANSLATE_NOOP("TForm1", "ショット/決定"), QT_TRANSLATE_NOOP("TForm1", "ショット/決定"),
     QT_TRANSLATE_NOOP("TForm1", "ショット/決定")},
    {"BOMB", &GameSettings::BOMB, &Ui_TForm1::BombButtonBox, &Ui_TForm1::BombSettingBox,
     QT_TRANSLATE_NOOP("TForm1", "ボム/キャンセル"), QT_TRANSLATE_NOOP("TForm1", "ボム/キャンセル"),
     QT_TRANSLATE_NOOP("TForm1", "ボム/キャンセル")},
    {"CHANGE", &GameSettings::CHANGE, &Ui_TForm1::ChangeButtonBox, &Ui_TForm1::ChangeSettingBox,
     QT_TRANSLATE_NOOP("TForm1", "チェンジ(順方向)"),
     QT_TRANSLATE_NOOP("TForm1", "フォーメーションI"),
     QT_TRANSLATE_NOOP("TForm1", "チェンジ(順方向)")},
    {"REVERSE", &GameSettings::REVERSE, &Ui_TForm1::ReverseButtonBox, &Ui_TForm1::ReverseSettingBox,
     QT_TRANSLATE_NOOP("TForm1", "チェンジ(逆方向)"),
     QT_TRANSLATE_NOOP("TForm1", "フォーメーションII"),
     QT_TRANSLATE_NOOP("TForm1", "チェンジ(逆方向)")},
    {"SSHOT", &GameSettings::SSHOT, &Ui_TForm1::ScreenShotButtonBox,
     &Ui_TForm1::ScreenShotSettingBox, QT_TRANSLATE_NOOP("TForm1", "スクリーンショット"),
     QT_TRANSLATE_NOOP("TForm1", "スクリーンショット"),
     QT_TRANSLATE_NOOP("TForm1", "スクリーンショット")},
    {"PAUSE", &GameSettings::PAUSE, &Ui_TForm1::PauseButtonBox, &Ui_TForm1::PauseSettingBox,
     QT_TRANSLATE_NOOP("TForm1", "ポーズ"), QT_TRANSLATE_NOOP("TForm1", "ポーズ"),
     QT_TRANSLATE_NOOP("TForm1", "ポーズ")},
});

/// How many functions there are; everything sized by them takes this.
inline constexpr std::size_t kJoypadFunctionCount = kJoypadFunctions.size();

}  // namespace sorvane::ui
