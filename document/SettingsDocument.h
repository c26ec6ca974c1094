// The settings as the window edits them, without any widget: the store and
// the record loaded from the settings file, the bytes they were loaded from
// (the base), what the window showed for them (so the user's changes are
// what a save would now write differently), the checked save that merges
// another program's change with the user's and retries while the file keeps
// changing under it, and the look at the file that finds another program's
// change.
//
// The file is shared with the game, which writes the screenshot counter and
// keys of its own into it, and maybe with a second copy of this tool. A save
// therefore never rolls back what another program wrote: it writes what it
// would have written had the window read the file right then and the user
// made the same changes. Without a lock this is as close as a save can get.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "settings/COrunInf.h"
#include "settings/FileStamp.h"
#include "settings/GameSettings.h"
#include "settings/SettingsMerge.h"
#include "settings/SettingsSnapshot.h"

namespace sorvane::document {

class SettingsDocument {
public:
    /// How a save ended.
    enum class Write {
        kWritten,   // written as the window had it
        kMerged,    // written over another program's change, keeping it
        kDeclined,  // the user said No to a question: nothing written
        kFailed,    // the store could not write the file (Inf.LastMessage says why)
    };

    /// Asked before a file that cannot be read whole is replaced (what stands
    /// beyond the point where reading stopped would be lost); true to go on.
    using AskToReplace = std::function<bool()>;

    /// `settleSeconds` is how old the file's change time must be before its
    /// stamp is trusted to show the bytes unchanged (see FileStamp.h); a
    /// benchmark may make it 0 to model a file that has been still.
    explicit SettingsDocument(std::int64_t settleSeconds = settings::kStampSettleSeconds)
        : settleSeconds_(settleSeconds) {}
    SettingsDocument(const SettingsDocument&) = delete;
    SettingsDocument& operator=(const SettingsDocument&) = delete;

    /// Loads the store and the record from `file` (the settings file's bytes)
    /// as a start does, and takes `file` as the base. Returns what the load
    /// found; for a file that exists and was not read whole, AskBeforeReplacing
    /// becomes true and the result's message says why. Never fails.
    SettingsLoad Load(const settings::FileSnapshot& file);

    /// Takes `shown`, every setting as a save would take it from the window
    /// right after a load or save, as what the window shows for the base.
    void SetShown(const GameSettings& shown) { merge_.SetShown(shown); }

    /// The fields of `wanted` (every setting as the window would save it now)
    /// that the user changed since the last load or save.
    bool UserChanged(const GameSettings& wanted, std::int32_t GameSettings::*field) const {
        return wanted.*field != merge_.Shown().*field;
    }

    /// Writes `wanted` into kSettingsFileName. Reads the file first, unless
    /// it still has the stamp it had when it last held the base's bytes (as
    /// the watch found them, or as this document's last save left them): a
    /// file that cannot be read whole is replaced only after `ask` said yes
    /// (asked again, after each yes, while the file read after the answer is
    /// another that cannot be read whole). The same bytes as the base (or no
    /// file) are written over with `wanted`; other bytes are loaded fresh and
    /// only the user's changes (UserChanged) go on top, keeping the other
    /// program's keys, their order and sections. Right before the rename the
    /// file is read once more (only a look at its stamp, when what the save
    /// built on was read with a settled stamp, as TakeOthersChange trusts
    /// it), and a change there starts the merge again, at most kSaveAttempts
    /// times; the last attempt replaces without looking. Once its buffers
    /// have grown to the file's size, a save that asks nothing allocates
    /// nothing.
    /// After kWritten or kMerged the written bytes are the base, Settings
    /// holds what was written and AskBeforeReplacing is false; the caller
    /// shows Settings (after kMerged) and calls SetShown. After kDeclined
    /// Settings is as before and nothing was written. After kFailed the file
    /// is as it was and Inf.LastMessage says why (may be empty).
    Write Save(const GameSettings& wanted, const AskToReplace& ask);

    /// Looks at kSettingsFileName for another program's change since the
    /// last load or save. Reads the bytes only when the file's stamp allows a
    /// change since they were last found the same, so an idle look costs
    /// next to nothing. When the bytes differ from the base, loads them as
    /// Load does and returns what the load found; otherwise std::nullopt.
    std::optional<SettingsLoad> TakeOthersChange();

    /// The file as last loaded exists but was not read whole; a save asks
    /// before it replaces a file in that state.
    bool AskBeforeReplacing() const { return askBeforeReplacing_; }
    void SetAskBeforeReplacing(bool ask) { askBeforeReplacing_ = ask; }

    /// The bytes last loaded or written.
    const settings::FileSnapshot& Base() const { return merge_.Base(); }

    /// Merges and replacements a save attempts while the file keeps changing.
    static constexpr int kSaveAttempts = 8;

    /// The store and the record, as loaded, reset or last written.
    COrunInf Inf;
    GameSettings Settings;

private:
    /// True when `now` could not be read whole, as a load would see it.
    bool CutShort(const settings::FileSnapshot& now) const;
    /// Asks (through `ask`) before `now` is replaced while it cannot be read
    /// whole, reading the file again into saveRead_ after each yes (`now`
    /// then points there, with its stamp in `stamp`); false after a no.
    bool AgreeToReplace(const settings::FileSnapshot*& now, settings::FileStamp& stamp,
                        const AskToReplace& ask);

    settings::SettingsMerge merge_;
    /// The file's stamp when it last held the base's bytes: as the watch
    /// took it before it found them there, or as the file stood right after
    /// this document's rename (then never settled, as those bytes were not
    /// read back). Empty after a load.
    settings::FileStamp lastStamp_;
    /// The bytes the last look read; kept so that each look reuses their
    /// buffer and an idle window allocates nothing.
    settings::FileSnapshot looked_;
    /// The file as a save read it first (unless it built on the base) and as
    /// its check read it right before the rename; kept for their buffers, as
    /// looked_ is.
    settings::FileSnapshot saveRead_;
    settings::FileSnapshot saveCheck_;
    /// The bytes a save writes, made once for the file and the base; swaps
    /// buffers with the base after each save.
    std::string saveText_;
    /// Where CutShort parses another program's file; made on first use.
    mutable std::unique_ptr<COrunInf> scratch_;
    std::int64_t settleSeconds_;
    bool askBeforeReplacing_ = false;
};

}  // namespace sorvane::document
