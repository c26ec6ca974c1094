// The settings document: load, checked save with its merge and retries, and
// the look for another program's change.
#include "document/SettingsDocument.h"

#include <cstring>
#include <memory>
#include <utility>

#include "settings/ReplaceCheck.h"

namespace sorvane::document {
namespace {

using settings::FileSnapshot;
using settings::FileStamp;
using settings::ReadIfChanged;

// Right before the rename: is the file still what the save was built on?
// While the stamp taken when those bytes were read is settled and still the
// file's, they are, without reading them again.
class FileUnchanged final : public settings::ReplaceCheck {
public:
    FileUnchanged(const FileSnapshot& basis, const FileStamp& basisStamp, bool looks,
                  FileSnapshot& into, std::int64_t settleSeconds)
        : found(into),
          basis_(basis),
          basisStamp_(basisStamp),
          looks_(looks),
          settleSeconds_(settleSeconds) {}
    bool MayReplace() override {
        if (!looks_) return true;
        if (!ReadIfChanged(kSettingsFileName, basisStamp_, found, foundStamp, settleSeconds_))
            return true;
        changed = !(found == basis_);
        return !changed;
    }

    bool changed = false;
    FileSnapshot& found;   // the file as the check read it
    FileStamp foundStamp;  // its stamp, taken before its bytes

private:
    const FileSnapshot& basis_;
    const FileStamp& basisStamp_;
    bool looks_;
    std::int64_t settleSeconds_;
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
    if (!scratch_) scratch_ = std::make_unique<COrunInf>();
    scratch_->LastMessage[0] = '\0';
    settings::LoadSnapshot(*scratch_, now, kSettingsFileName);
    return scratch_->LastMessage[0] != '\0';
}

bool SettingsDocument::AgreeToReplace(FileSnapshot& now, FileStamp& stamp,
                                      const AskToReplace& ask) const {
    // The user decides for the file as it is when the save writes.
    const FileSnapshot* agreed = nullptr;
    FileSnapshot agreedFile;
    while (CutShort(now) && (agreed == nullptr || !(now == *agreed))) {
        if (!ask()) return false;
        agreedFile = now;
        agreed = &agreedFile;
        // The question may have been open for long: what is merged is read after it.
        ReadIfChanged(kSettingsFileName, FileStamp{}, now, stamp, settleSeconds_);
    }
    return true;
}

SettingsDocument::Write SettingsDocument::Save(const GameSettings& wanted,
                                               const AskToReplace& ask) {
    // What the watch last found needs no reading while the file's stamp is
    // settled and still the same: it holds the base.
    FileSnapshot& now = saveRead_;
    FileStamp stamp;
    if (!ReadIfChanged(kSettingsFileName, lastStamp_, now, stamp, settleSeconds_)) {
        now = merge_.Base();
        stamp = lastStamp_;
    }
    if (!AgreeToReplace(now, stamp, ask)) return Write::kDeclined;

    const GameSettings before = Settings;
    bool merged = false;
    bool saved = false;
    for (int attempt = 1;; ++attempt) {
        // Another program's file: its values where the user changed nothing.
        merged = merge_.Prepare(now, wanted, attempt > 1, Inf, Settings);
        FileUnchanged check(now, stamp, attempt < kSaveAttempts, saveCheck_, settleSeconds_);
        saved = SaveGameSettings(Inf, Settings, &check);
        if (!check.changed) break;
        std::swap(now, saveCheck_);
        stamp = check.foundStamp;
        if (!AgreeToReplace(now, stamp, ask)) {
            Settings = before;
            return Write::kDeclined;
        }
    }
    if (!saved) return Write::kFailed;

    merge_.SetBaseWritten(Inf);
    lastStamp_ = {};
    askBeforeReplacing_ = false;
    return merged ? Write::kMerged : Write::kWritten;
}

std::optional<SettingsLoad> SettingsDocument::TakeOthersChange() {
    settings::FileStamp stamp;
    if (!ReadIfChanged(kSettingsFileName, lastStamp_, looked_, stamp, settleSeconds_))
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
