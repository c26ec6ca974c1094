// The three-way merge behind a save of a settings file that is shared with
// other programs (the game writes its screenshot counter and keys of its
// own, a second copy of the tool writes settings). The base is the file as
// the window last read or wrote it, together with what the window showed for
// it; the user's changes are the fields the window would now save with
// another value than it showed. When a save finds other bytes in the file
// than the base's, it builds on the file as it is now and puts only the
// user's changes on top, so that it never rolls back what another program
// wrote. Knows nothing of windows or controls.
#pragma once

#include <string>

#include "settings/COrunInf.h"
#include "settings/GameSettings.h"
#include "settings/SettingsSnapshot.h"

namespace sorvane::settings {

class SettingsMerge {
public:
    /// Takes `file` as the base: the bytes last read or written. Starts as
    /// kAbsent (no file). Copies into the base's own buffer, so that a
    /// document that keeps its merge allocates nothing once the buffer has
    /// grown to the file's size.
    void SetBase(const FileSnapshot& file);

    /// Takes `written`, the bytes a save wrote, as the base, read whole. The
    /// two swap buffers: `written` is left with the old base's, so that a
    /// caller that keeps it allocates nothing, as SetBase.
    void SetBaseWritten(std::string& written);
    const FileSnapshot& Base() const { return base_; }

    /// Takes `shown` as what the window showed for the base, as a save would
    /// take it from the window. Starts as all zero.
    void SetShown(const GameSettings& shown);
    const GameSettings& Shown() const { return shown_; }

    /// True when `now` holds bytes (read whole or up to a read error) and
    /// they, or their state, are not the base's: another program wrote the
    /// file since, and a save must merge. No file, or one that cannot be
    /// opened, is false: there is nothing of another program to keep.
    bool ChangedByAnother(const FileSnapshot& now) const;

    /// Makes `inf` and `settings` what one attempt of a save writes (with
    /// SaveGameSettings) over the file as `now` holds it, `wanted` being
    /// every field as the window would save it now. Returns
    /// ChangedByAnother(now).
    ///  - Changed by another: `inf` and `settings` are loaded from `now` as a
    ///    start loads them (LoadGameSettings), then the fields where `wanted`
    ///    differs from Shown() take the wanted value; every other field keeps
    ///    the value read from `now` (or its default where `now` has none).
    ///  - Otherwise every field takes `wanted`. `inf` is the caller's store
    ///    as it stands (loaded from the base, perhaps written into by a save
    ///    that failed) and is left as it is, except when `again` is set and
    ///    `now` holds bytes: then it is loaded from `now` first. `again` says
    ///    that an earlier attempt of the same save already changed `inf`.
    ///
    /// What the save then writes, when SaveGameSettings returns true:
    ///  - reads back whole (no line is rejected), to the saved store with
    ///    its items grouped by section;
    ///  - reads back with the wanted value in every field the user changed;
    ///  - when changed by another, reads back with the value read from `now`
    ///    in every field the user did not change (otherwise with `wanted`);
    ///  - keeps every item of what it builds on (`now`, or the caller's store
    ///    where that is kept) other than the first item in store order of
    ///    each setting's key: key, value, section and place, and every
    ///    section header.
    /// As every save does, the first item of each setting's key is
    /// written as the field's decimal text ("007" becomes "7"; a value that
    /// is no number becomes the default) and moves under the last header;
    /// keys the file lacks are added there. SaveGameSettings returns false
    /// when the store's table is full and a key had no room; the file then
    /// lacks that key, and with it a user's change may be missing.
    /// Never fails and never touches the file.
    bool Prepare(const FileSnapshot& now, const GameSettings& wanted, bool again, COrunInf& inf,
                 GameSettings& settings) const;

private:
    FileSnapshot base_;
    GameSettings shown_{};
};

}  // namespace sorvane::settings
