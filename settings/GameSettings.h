// The game's settings as the configuration window edits them: one signed
// 32-bit value per key of the settings file, each field named like its key,
// and the procedures that load, save and reset them through a COrunInf store.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/COrunInf.h"
#include "settings/ReplaceCheck.h"
#include "settings/SettingsSnapshot.h"

struct GameSettings {
    // Joypad buttons (0-based indices of the first joypad's buttons).
    int32_t SHOT = 0;
    int32_t BOMB = 0;
    int32_t CHANGE = 0;
    int32_t REVERSE = 0;
    int32_t PAUSE = 0;
    int32_t SSHOT = 0;
    // Radio-group indices, track-bar positions and the screenshot counter.
    int32_t FORMTYPE = 0;
    int32_t WINDOW = 0;
    int32_t FRAMESKIP = 0;
    int32_t ANTIALIAS = 0;
    int32_t FRAMEVIEW = 0;
    int32_t SCREENSHOT = 0;
    int32_t STARTUP = 0;
    int32_t VIEWCAPSULE = 0;
    int32_t MUSICVOLUME = 0;
    int32_t SEVOLUME = 0;
    int32_t VOICE = 0;
    int32_t SSCOUNT = 0;
};

/// How a setting is shown and edited in the window, which decides how its
/// value goes into its control and comes out of it.
enum class SettingKind {
    kChoice,   // a radio group: the selected item's index, -1 for none
    kLevel,    // a track bar: its position
    kCounter,  // a read-only text field with the number in decimal; the user
               // changes it only through the push button named like the
               // field with "Reset" after it, which sets it to 0
    kButton,   // a drop-down list of the first joypad's buttons: the 0-based
               // button; filled by the window's joypad step
};

/// One setting: everything the store, the record and the window know of it.
/// Loading, saving, resetting, the window's showing and taking of values,
/// the marking of a change and the merge all walk kGameSettingFields, so a
/// new setting is one row there plus its control in the window description.
struct GameSettingField {
    const char* key;               // the settings key (upper-case ASCII)
    int32_t GameSettings::*field;  // the field named like the key
    int32_t fallback;              // taken when the key cannot be read
    bool reset;                    // ResetGameSettings puts the fallback back
    int readAt;                    // place in the order LoadGameSettings reads the keys
    SettingKind kind;              // the control's kind
    int32_t low;                   // the lowest value the control shows
    int32_t high;                  // the highest (a choice: items - 1)
    const char* control;           // the control's name in the window description
};

/// The settings in the file's order, in which a save appends the keys the
/// store does not have yet. The one place that says which default a key has.
/// A new row takes the next free readAt.
// clang-format off
inline constexpr auto kGameSettingFields = std::to_array<GameSettingField>({
    // key           field                        default reset read kind                   low high        control
    {"SHOT",        &GameSettings::SHOT,        0, true,  0,  SettingKind::kButton,  0, 31,         "ShotButtonBox"},
    {"BOMB",        &GameSettings::BOMB,        1, true,  1,  SettingKind::kButton,  0, 31,         "BombButtonBox"},
    {"CHANGE",      &GameSettings::CHANGE,      2, true,  2,  SettingKind::kButton,  0, 31,         "ChangeButtonBox"},
    {"REVERSE",     &GameSettings::REVERSE,     3, true,  3,  SettingKind::kButton,  0, 31,         "ReverseButtonBox"},
    {"PAUSE",       &GameSettings::PAUSE,       4, true,  4,  SettingKind::kButton,  0, 31,         "PauseButtonBox"},
    {"SSHOT",       &GameSettings::SSHOT,       5, true,  5,  SettingKind::kButton,  0, 31,         "ScreenShotButtonBox"},
    {"FORMTYPE",    &GameSettings::FORMTYPE,    0, true,  6,  SettingKind::kChoice,  0, 1,          "ControlSettingGroup"},
    {"WINDOW",      &GameSettings::WINDOW,      0, true,  7,  SettingKind::kChoice,  0, 1,          "WindowSetting"},
    {"FRAMESKIP",   &GameSettings::FRAMESKIP,   0, true,  8,  SettingKind::kChoice,  0, 2,          "FrameSkipSetting"},
    {"ANTIALIAS",   &GameSettings::ANTIALIAS,   1, true,  9,  SettingKind::kChoice,  0, 1,          "AntiAliasSetting"},
    {"FRAMEVIEW",   &GameSettings::FRAMEVIEW,   0, true,  10, SettingKind::kChoice,  0, 1,          "FPSViewSetting"},
    {"SCREENSHOT",  &GameSettings::SCREENSHOT,  0, true,  12, SettingKind::kChoice,  0, 3,          "ScreenShotSwitch"},
    {"STARTUP",     &GameSettings::STARTUP,     0, true,  11, SettingKind::kChoice,  0, 1,          "StartupDialogSetting"},
    {"VIEWCAPSULE", &GameSettings::VIEWCAPSULE, 0, false, 16, SettingKind::kChoice,  0, 1,          "ViewCapsuleCountSetting"},
    {"MUSICVOLUME", &GameSettings::MUSICVOLUME, 0, false, 13, SettingKind::kLevel,   0, 128,        "MusicVolumeBar"},
    {"SEVOLUME",    &GameSettings::SEVOLUME,    0, false, 14, SettingKind::kLevel,   0, 128,        "SEVolumeBar"},
    {"VOICE",       &GameSettings::VOICE,       0, false, 15, SettingKind::kChoice,  0, 2,          "TalkVoiceSetting"},
    {"SSCOUNT",     &GameSettings::SSCOUNT,     0, false, 17, SettingKind::kCounter, 0, 2147483647, "SShotCount"},
});
// clang-format on

namespace sorvane::settings::detail {
// Evaluated by the compiler only: a row without a place of its own stops the
// build at the throw.
consteval std::array<GameSettingField, kGameSettingFields.size()> ReadOrder() {
    std::array<GameSettingField, kGameSettingFields.size()> order{};
    for (std::size_t place = 0; place < order.size(); ++place) {
        int found = 0;
        for (const GameSettingField& entry : kGameSettingFields) {
            if (entry.readAt == static_cast<int>(place)) {
                order[place] = entry;
                ++found;
            }
        }
        if (found != 1) throw "every row needs a readAt of its own, 0 to rows - 1";
    }
    return order;
}
}  // namespace sorvane::settings::detail

/// The rows in the order LoadGameSettings reads them (by readAt), which
/// decides which failure the store's LastMessage reports last; the window
/// shows the settings in this order too.
inline constexpr auto kSettingsReadOrder = sorvane::settings::detail::ReadOrder();

/// The settings file, relative to the process's current directory.
inline constexpr char kSettingsFileName[] = "Sorvane.inf";

/// How much of the settings file a load took in.
enum class SettingsFileRead {
    kWhole,     // read to its end
    kAbsent,    // there is no file: the normal first start
    kCutShort,  // the file exists but could not be opened, or reading stopped
                // early (a read error, a rejected line, or more bytes than
                // kSnapshotByteLimit)
};

/// What LoadGameSettings found, for the window to tell the user.
struct SettingsLoad {
    SettingsFileRead file = SettingsFileRead::kWhole;
    /// For kCutShort the store's message that says why (NUL-terminated CP932:
    /// "cannot open", "cannot read" or the rejected line); empty otherwise.
    std::array<char, 256> message{};
};

/// Clears `inf` and loads kSettingsFileName into it. When the file cannot be
/// opened, first adds the six button keys (SHOT to SSHOT) with their defaults
/// to the store, so that a later save starts with them. Then reads every field
/// from the store's current section; a field whose key is missing or not a
/// number takes its fallback from kGameSettingFields. Values are taken without
/// range checks.
/// Returns whether the file was read whole; nothing is shown. The store's
/// LastMessage is emptied before loading and afterwards holds the last failure
/// of the load or of the look-ups.
SettingsLoad LoadGameSettings(COrunInf& inf, GameSettings& settings);

/// The same from the file's bytes read beforehand (ReadSnapshot of
/// kSettingsFileName), so that a caller knows exactly which bytes the record
/// came from. kAbsent counts as no file, every other state but a whole read
/// as a file cut short.
SettingsLoad LoadGameSettings(const sorvane::settings::FileSnapshot& file, COrunInf& inf,
                              GameSettings& settings);

/// Writes every field into `inf` (keys the store has keep their place,
/// new ones are added at the end in the record's order) and saves the store
/// to kSettingsFileName. Returns true when the file was written with every
/// key. A key the store refuses (its table is full) is left out and the rest
/// is still saved, but the result is then false and LastMessage names the key;
/// a failed Save is false with the store's message as well.
/// With a `check`, the store is saved through SaveChecked: false, with
/// LastMessage untouched, also when the check held the save back; `text`
/// then receives the bytes as SaveChecked gives them (it is ignored without
/// a check).
bool SaveGameSettings(COrunInf& inf, GameSettings& settings,
                      sorvane::settings::ReplaceCheck* check = nullptr,
                      std::string* text = nullptr);

/// Gives every field marked `reset` in kGameSettingFields its fallback (the
/// button fields, FORMTYPE, WINDOW, FRAMESKIP, ANTIALIAS, FRAMEVIEW, STARTUP
/// and SCREENSHOT); VIEWCAPSULE, MUSICVOLUME, SEVOLUME, VOICE and SSCOUNT keep
/// theirs. Neither a store nor the file is touched.
void ResetGameSettings(GameSettings& settings);
