// The game's settings as the configuration window edits them: one signed
// 32-bit value per key of the settings file, each field named like its key,
// and the procedures that load, save and reset them through a COrunInf store.
#pragma once

#include <array>
#include <cstdint>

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

/// One key of the settings file: the record field it fills and its default.
struct GameSettingField {
    const char* key;               // the settings key (upper-case ASCII)
    int32_t GameSettings::*field;  // the field named like the key
    int32_t fallback;              // taken when the key cannot be read
    bool reset;                    // ResetGameSettings puts the fallback back
};

/// The eighteen keys in the file's order, in which a save appends the keys the
/// store does not have yet. The one place that says which default a key has.
// clang-format off
inline constexpr std::array<GameSettingField, 18> kGameSettingFields{{
    {"SHOT",        &GameSettings::SHOT,        0, true},
    {"BOMB",        &GameSettings::BOMB,        1, true},
    {"CHANGE",      &GameSettings::CHANGE,      2, true},
    {"REVERSE",     &GameSettings::REVERSE,     3, true},
    {"PAUSE",       &GameSettings::PAUSE,       4, true},
    {"SSHOT",       &GameSettings::SSHOT,       5, true},
    {"FORMTYPE",    &GameSettings::FORMTYPE,    0, true},
    {"WINDOW",      &GameSettings::WINDOW,      0, true},
    {"FRAMESKIP",   &GameSettings::FRAMESKIP,   0, true},
    {"ANTIALIAS",   &GameSettings::ANTIALIAS,   1, true},
    {"FRAMEVIEW",   &GameSettings::FRAMEVIEW,   0, true},
    {"SCREENSHOT",  &GameSettings::SCREENSHOT,  0, true},
    {"STARTUP",     &GameSettings::STARTUP,     0, true},
    {"VIEWCAPSULE", &GameSettings::VIEWCAPSULE, 0, false},
    {"MUSICVOLUME", &GameSettings::MUSICVOLUME, 0, false},
    {"SEVOLUME",    &GameSettings::SEVOLUME,    0, false},
    {"VOICE",       &GameSettings::VOICE,       0, false},
    {"SSCOUNT",     &GameSettings::SSCOUNT,     0, false},
}};
// clang-format on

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

/// Writes all eighteen fields into `inf` (keys the store has keep their place,
/// new ones are added at the end in the record's order) and saves the store
/// to kSettingsFileName. Returns true when the file was written with every
/// key. A key the store refuses (its table is full) is left out and the rest
/// is still saved, but the result is then false and LastMessage names the key;
/// a failed Save is false with the store's message as well.
/// With a `check`, the store is saved through SaveChecked: false, with
/// LastMessage untouched, also when the check held the save back.
bool SaveGameSettings(COrunInf& inf, GameSettings& settings,
                      sorvane::settings::ReplaceCheck* check = nullptr);

/// Gives every field marked `reset` in kGameSettingFields its fallback (the
/// button fields, FORMTYPE, WINDOW, FRAMESKIP, ANTIALIAS, FRAMEVIEW, STARTUP
/// and SCREENSHOT); VIEWCAPSULE, MUSICVOLUME, SEVOLUME, VOICE and SSCOUNT keep
/// theirs. Neither a store nor the file is touched.
void ResetGameSettings(GameSettings& settings);
