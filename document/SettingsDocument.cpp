// The settings document: load, checked save with its merge and retries, and
// the look for another program's change.
#include "document/SettingsDocument.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "settings/ReplaceCheck.h"
#include "settings/SafePath.h"

namespace sorvane::document {
namespace {

using settings::FileSnapshot;
using settings::FileStamp;
using settings::ReadIfChanged;

// About the longest text a save writes: every item with the longest key and
// value.
constexpr std::size_t kLongestText =
    std::size_t{COrunInf::kMaxItems} * (2 * std::size_t{COrunInf::kMaxText} + 3);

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

bool SettingsDocument::AgreeToReplace(const FileSnapshot*& now, FileStamp& stamp,
                                      const AskToReplace& ask) {
    // The user decides for the file as it is when the save writes.
    const FileSnapshot* agreed = nullptr;
    FileSnapshot agreedFile;
    while (CutShort(*now) && (agreed == nullptr || !(*now == *agreed))) {
        if (!ask()) return false;
        agreedFile = *now;
        agreed = &agreedFile;
        // The question may have been open for long: what is merged is read after it.
        ReadIfChanged(kSettingsFileName, FileStamp{}, saveRead_, stamp, settleSeconds_);
        now = &saveRead_;
    }
    return true;
}

SettingsDocument::Write SettingsDocument::Save(const GameSettings& wanted,
                                               const AskToReplace& ask) {
    // While the file keeps the stamp it had when it last held the base's
    // bytes, it is not read: the save builds on the base. Only a settled
    // stamp the watch took before reading proves those bytes; any other
    // (one taken in the same clock tick as another program's write, or right
    // after this document's own rename) is only likely right, and the check
    // before the rename then reads the file and finds what it missed.
    const FileSnapshot* now = &saveRead_;
    FileStamp stamp;
    if (!ReadIfChanged(kSettingsFileName, lastStamp_, saveRead_, stamp, settleSeconds_,
                       settings::StampTrust::kLikely)) {
        now = &merge_.Base();
        stamp = lastStamp_;
    }
    if (!AgreeToReplace(now, stamp, ask)) return Write::kDeclined;

    // The text grows piece by piece: sized once to the file, it need not grow
    // in steps (a file far longer than any store writes is no measure).
    saveText_.reserve(std::min(now->bytes.size(), kLongestText));
    const GameSettings before = Settings;
    bool merged = false;
    bool saved = false;
    for (int attempt = 1;; ++attempt) {
        // Another program's file: its values where the user changed nothing.
        merged = merge_.Prepare(*now, wanted, attempt > 1, Inf, Settings);
        FileUnchanged check(*now, stamp, attempt < kSaveAttempts, saveCheck_, settleSeconds_);
        saved = SaveGameSettings(Inf, Settings, &check, &saveText_);
        if (!check.changed) break;
        std::swap(saveRead_, saveCheck_);
        now = &saveRead_;
        stamp = check.foundStamp;
        if (!AgreeToReplace(now, stamp, ask)) {
            Settings = before;
            return Write::kDeclined;
        }
    }
    if (!saved) return Write::kFailed;

    merge_.SetBaseWritten(saveText_);
    // Taken after the rename, so another program's write in between would be
    // in it: it spares the next save its first read, never the check's, and
    // the watch reads the file before it trusts a stamp of it.
    lastStamp_ = {};
    if (settings::StampAtPath(kSettingsFileName, lastStamp_, settleSeconds_))
        lastStamp_.settled = false;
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
