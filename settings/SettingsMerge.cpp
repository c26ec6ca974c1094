// The merge of the user's changes into a settings file another program wrote.
#include "settings/SettingsMerge.h"

#include <string>

namespace sorvane::settings {
namespace {

bool HasBytes(const FileSnapshot& file) {
    return file.state == FileSnapshot::State::kRead ||
           file.state == FileSnapshot::State::kReadError ||
           file.state == FileSnapshot::State::kTooLarge;
}

}  // namespace

void SettingsMerge::SetBase(const FileSnapshot& file) {
    base_.state = file.state;
    base_.bytes.assign(file.bytes);
}

void SettingsMerge::SetBaseWritten(std::string& written) {
    base_.state = FileSnapshot::State::kRead;
    base_.bytes.swap(written);
}

void SettingsMerge::SetShown(const GameSettings& shown) { shown_ = shown; }

bool SettingsMerge::ChangedByAnother(const FileSnapshot& now) const {
    return HasBytes(now) && !(now == base_);
}

bool SettingsMerge::Prepare(const FileSnapshot& now, const GameSettings& wanted, bool again,
                            COrunInf& inf, GameSettings& settings) const {
    const bool merged = ChangedByAnother(now);
    // The window's own last bytes (or no file) are written over as always;
    // only a store an earlier attempt changed is built afresh from them.
    if (merged || (again && HasBytes(now))) {
        GameSettings fresh;
        LoadGameSettings(now, inf, fresh);
        settings = fresh;
    }
    for (const GameSettingField& entry : kGameSettingFields) {
        if (!merged || wanted.*entry.field != shown_.*entry.field)
            settings.*entry.field = wanted.*entry.field;
    }
    return merged;
}

}  // namespace sorvane::settings
