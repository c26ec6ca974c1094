// Loading, saving and resetting the game settings record.
#include "settings/GameSettings.h"

#include <algorithm>
#include <array>

namespace {

struct Field {
    const char* key;
    int32_t GameSettings::*member;
    int32_t fallback;  // taken when the key cannot be read
};

constexpr Field kShot{"SHOT", &GameSettings::SHOT, 0};
constexpr Field kBomb{"BOMB", &GameSettings::BOMB, 1};
constexpr Field kChange{"CHANGE", &GameSettings::CHANGE, 2};
constexpr Field kReverse{"REVERSE", &GameSettings::REVERSE, 3};
constexpr Field kPause{"PAUSE", &GameSettings::PAUSE, 4};
constexpr Field kSshot{"SSHOT", &GameSettings::SSHOT, 5};
constexpr Field kFormType{"FORMTYPE", &GameSettings::FORMTYPE, 0};
constexpr Field kWindow{"WINDOW", &GameSettings::WINDOW, 0};
constexpr Field kFrameSkip{"FRAMESKIP", &GameSettings::FRAMESKIP, 0};
constexpr Field kAntiAlias{"ANTIALIAS", &GameSettings::ANTIALIAS, 1};
constexpr Field kFrameView{"FRAMEVIEW", &GameSettings::FRAMEVIEW, 0};
constexpr Field kScreenshot{"SCREENSHOT", &GameSettings::SCREENSHOT, 0};
constexpr Field kStartup{"STARTUP", &GameSettings::STARTUP, 0};
constexpr Field kViewCapsule{"VIEWCAPSULE", &GameSettings::VIEWCAPSULE, 0};
constexpr Field kMusicVolume{"MUSICVOLUME", &GameSettings::MUSICVOLUME, 0};
constexpr Field kSeVolume{"SEVOLUME", &GameSettings::SEVOLUME, 0};
constexpr Field kVoice{"VOICE", &GameSettings::VOICE, 0};
constexpr Field kSsCount{"SSCOUNT", &GameSettings::SSCOUNT, 0};

// The file's key order: new keys are appended in this order.
constexpr std::array<Field, 18> kSaveOrder = {
    kShot,     kBomb,        kChange,      kReverse,   kPause,     kSshot,
    kFormType, kWindow,      kFrameSkip,   kAntiAlias, kFrameView, kScreenshot,
    kStartup,  kViewCapsule, kMusicVolume, kSeVolume,  kVoice,     kSsCount,
};

// The order of reading differs from the file's; it decides which failure the
// store's LastMessage reports last.
constexpr std::array<Field, 18> kReadOrder = {
    kShot,       kBomb,        kChange,    kReverse,   kPause,       kSshot,
    kFormType,   kWindow,      kFrameSkip, kAntiAlias, kFrameView,   kStartup,
    kScreenshot, kMusicVolume, kSeVolume,  kVoice,     kViewCapsule, kSsCount,
};

// Seeded into a store whose file could not be opened.
constexpr std::array<Field, 6> kButtons = {kShot, kBomb, kChange, kReverse, kPause, kSshot};

}  // namespace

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
        for (const Field& field : kButtons) inf.WriteInt(field.key, field.fallback);
    }
    for (const Field& field : kReadOrder) {
        if (!inf.ReadInt(settings.*field.member, field.key)) {
            settings.*field.member = field.fallback;
        }
    }
    return result;
}

bool SaveGameSettings(COrunInf& inf, GameSettings& settings,
                      sorvane::settings::ReplaceCheck* check) {
    // A key the store has no room for is missing from the file: the file is
    // still written with what the store holds, but the save is not reported
    // as a success, so that the setting is not silently dropped.
    bool everyKeyStored = true;
    for (const Field& field : kSaveOrder) {
        const int32_t itemsBefore = inf.ItemCount;
        if (!inf.WriteInt(field.key, settings.*field.member) && inf.ItemCount == itemsBefore)
            everyKeyStored = false;
    }
    const bool saved =
        check != nullptr ? inf.SaveChecked(kSettingsFileName, *check) : inf.Save(kSettingsFileName);
    return saved && everyKeyStored;
}

void ResetGameSettings(GameSettings& settings) {
    for (const Field& field : kButtons) settings.*field.member = field.fallback;
    settings.WINDOW = 0;
    settings.FRAMESKIP = 0;
    settings.ANTIALIAS = 1;
    settings.FRAMEVIEW = 0;
    settings.STARTUP = 0;
    settings.SCREENSHOT = 0;
    settings.FORMTYPE = 0;
}
