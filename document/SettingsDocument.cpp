// The settings document: load, checked save with its merge and retries, and
// the look for another program's change.
#include "document/SettingsDocument.h"

#include <cstring>
#include <memory>
#include <utility>

#include "settings/InfWriter.h"
#include "settings/ReplaceCheck.h"

namespace sorvane::document {
namespace {

using settings::FileSnapshot;
using settings::ReadSnapshot;

// Right before the rename: is the file still what the save was built on?
class FileUnchanged final : public settings::ReplaceCheck {
public:
    FileUnchanged(const FileSnapshot& basis, bool looks) : basis_(basis), looks_(looks) {}
    bool MayReplace() override {
        if (!looks_) return true;
        found = ReadSnapshot(kSettingsFileName);
        changed = !(found == basis_);
        return !changed;
    }

    bool changed = false;
    FileSnapshot found;  // the file as the check read it

private:
    const FileSnapshot& basis_;
    bool looks_;
};

}  // namespace

SettingsLoad SettingsDocument::Load(const FileSnapshot& file) {
    const SettingsLoad load = LoadGameSettings(file, Inf, Settings);
    merge_.SetBase(file);
    lastStamp_ = {};
    // A missing file is the normal first start; one that exists and was not
    // read whole makes a save ask before replacing it.
    askBeforeReplacing_ = load.file == SettingsFileRead::kCutShort;
    return load;
}

bool SettingsDocument::CutShort(const FileSnapshot& now) const {
    switch (now.state) {
        case FileSnapshot::State::kAbsent:
            return false;  // nothing there that could be lost
        case FileSnapshot::State::kCannotOpen:
        case FileSnapshot::State::kReadError:
        case FileSnapshot::State::kTooLarge:
            return true;
        case FileSnapshot::State::kRead:
            break;
    }
    if (now == merge_.Base()) return askBeforeReplacing_;
    // Parsed on the side: the document's store stays as it was if the user
    // keeps the file.
    auto scratch = std::make_unique<COrunInf>();
    scratch->LastMessage[0] = '\0';
    settings::LoadSnapshot(*scratch, now, kSettingsFileName);
    return scratch->LastMessage[0] != '\0';
}

bool SettingsDocument::AgreeToReplace(FileSnapshot& now, const AskToReplace& ask) const {
    // The user decides for the file as it is when the save writes.
    const FileSnapshot* agreed = nullptr;
    FileSnapshot agreedFile;
    while (CutShort(now) && (agreed == nullptr || !(now == *agreed))) {
        if (!ask()) return false;
        agreedFile = std::move(now);
        agreed = &agreedFile;
        // The question may have been open for long: what is merged is read after it.
        now = ReadSnapshot(kSettingsFileName);
    }
    return true;
}

SettingsDocument::Write SettingsDocument::Save(const GameSettings& wanted,
                                               const AskToReplace& ask) {
    FileSnapshot now = ReadSnapshot(kSettingsFileName);
    if (!AgreeToReplace(now, ask)) return Write::kDeclined;

    const GameSettings before = Settings;
    bool merged = false;
    bool saved = false;
    for (int attempt = 1;; ++attempt) {
        // Another program's file: its values where the user changed nothing.
        merged = merge_.Prepare(now, wanted, attempt > 1, Inf, Settings);
        FileUnchanged check(now, attempt < kSaveAttempts);
        saved = SaveGameSettings(Inf, Settings, &check);
        if (!check.changed) break;
        now = std::move(check.found);
        if (!AgreeToReplace(now, ask)) {
            Settings = before;
            return Write::kDeclined;
        }
    }
    if (!saved) return Write::kFailed;

    merge_.SetBase(FileSnapshot{FileSnapshot::State::kRead, settings::InfText(Inf)});
    lastStamp_ = {};
    askBeforeReplacing_ = false;
    return merged ? Write::kMerged : Write::kWritten;
}

std::optional<SettingsLoad> SettingsDocument::TakeOthersChange() {
    settings::FileStamp stamp;
    if (!settings::ReadIfChanged(kSettingsFileName, lastStamp_, looked_, stamp))
        return std::nullopt;
    if (looked_ == merge_.Base()) {
        lastStamp_ = stamp;
        return std::nullopt;
    }
    SettingsLoad load = Load(looked_);
    lastStamp_ = stamp;
    return load;
}

}  // namespace sorvane::document
