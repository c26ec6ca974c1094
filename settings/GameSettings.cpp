// Loading, saving and resetting the game settings record.
#include "settings/GameSettings.h"

#include <algorithm>
#include <array>

SettingsLoad LoadGameSettings(COrunInf& inf, GameSettings& settings) {
    return LoadGameSettings(sorvane::settings::ReadSnapshot(kSettingsFileName), inf, settings);
}

SettingsLoad LoadGameSettings(const sorvane::settings::FileSnapshot& file, COrunInf& inf,
                              GameSettings& settings) {
    SettingsLoad result;
    inf.Clear();
    // Loading leaves LastMessage alone unless something failed, so an empty
    // one afterwards tells a file read to its end from one cut short.
    inf.LastMessage[0] = '\0';
    const bool opened = sorvane::settings::LoadSnapshot(inf, file, kSettingsFileName);
    if (!opened) {
        // Only a file that is plainly not there counts as absent; anything
        // else that keeps it from being opened means there may be settings
        // that were not read.
        result.file = file.state == sorvane::settings::FileSnapshot::State::kAbsent
                          ? SettingsFileRead::kAbsent
                          : SettingsFileRead::kCutShort;
    } else if (inf.LastMessage[0] != '\0') {
        result.file = SettingsFileRead::kCutShort;
    }
    if (result.file == SettingsFileRead::kCutShort) {
        // Taken now: the look-ups below overwrite the store's message.
        std::copy_n(inf.LastMessage, result.message.size(), result.message.begin());
        result.message.back() = '\0';
    }

    if (!opened) {
        // Seeded with the button keys, which lead the file's order.
        for (const GameSettingField& entry : kGameSettingFields) {
            if (entry.kind == SettingKind::kButton) inf.WriteInt(entry.key, entry.fallback);
        }
    }
    for (const GameSettingField& entry : kSettingsReadOrder) {
        if (!inf.ReadInt(settings.*entry.field, entry.key)) settings.*entry.field = entry.fallback;
    }
    return result;
}

bool SaveGameSettings(COrunInf& inf, GameSettings& settings, sorvane::settings::ReplaceCheck* check,
                      std::string* text) {
    // A key the store has no room for is missing from the file: the file is
    // still written with what the store holds, but the save is not reported
    // as a success, so that the setting is not silently dropped.
    bool everyKeyStored = true;
    for (const GameSettingField& entry : kGameSettingFields) {
        const int32_t itemsBefore = inf.ItemCount;
        if (!inf.WriteInt(entry.key, settings.*entry.field) && inf.ItemCount == itemsBefore)
            everyKeyStored = false;
    }
    const bool saved = check != nullptr ? inf.SaveChecked(kSettingsFileName, *check, text)
                                        : inf.Save(kSettingsFileName);
    return saved && everyKeyStored;
}

void ResetGameSettings(GameSettings& settings) {
    for (const GameSettingField& entry : kGameSettingFields) {
        if (entry.reset) settings.*entry.field = entry.fallback;
    }
}
