// Replaces a file as a whole, so that a failed save never loses the old one:
// the new contents go to a temporary file in the same directory, are flushed
// to disk and then renamed over the target in one step.
//
// On Linux the temporary file has no name while it is written (O_TMPFILE); it
// is linked under a name only just before the rename, so a process killed
// mid-save leaves nothing behind. Where the file system has no unnamed files,
// a named temporary file ".<name>.<pid>-<n>.tmp" is used instead, and the
// leftovers of processes that died while saving are removed by later saves.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "settings/ReplaceCheck.h"

namespace sorvane::settings {

class AtomicFile {
public:
    enum class Status {
        kOk,
        kCannotOpen,   // the temporary file could not be created, or the
                       // target is something other than a regular file
        kCannotWrite,  // writing, flushing, closing, naming or renaming failed
        kNotReplaced,  // the caller's check held the replacement back
    };

    /// How Open makes the temporary file.
    enum class TempKind {
        kUnnamedFirst,  // an unnamed file where the file system allows it,
                        // else a named one (what every save uses)
        kNamedOnly,     // always a named file, as on a file system without
                        // unnamed files; lets tests and benchmarks run that path
    };

    /// Sets the kind used by every later Open in this process and returns the
    /// previous one. Safe to call from any thread.
    static TempKind SetTempKind(TempKind kind);

    AtomicFile() = default;
    /// Removes the temporary file unless Commit succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Prepares to replace the file at `path`. A symbolic link (also a chain
    /// of them, or one whose file does not exist yet) is followed, so that the
    /// file it names is replaced and the link stays, where FollowTrustedLinks
    /// (SafePath.h) trusts it. Creates a new temporary
    /// file beside that file, unnamed where possible, else named exclusively
    /// (never reusing an existing name), with the permissions and, where
    /// allowed, the owner of the old file; a new file gets the usual
    /// permissions of a created file (0666 less the umask).
    /// Then removes, best effort, the leftovers of earlier saves of the same
    /// file: regular files in that directory named exactly
    /// ".<name>.<pid>-<n>.tmp" whose process no longer runs. Nothing else is
    /// touched, links are never followed, and a file whose process runs (or
    /// may run: its existence cannot be ruled out) is kept.
    /// Returns kOk, or kCannotOpen when the path is too long, a link cannot or
    /// may not be followed, the target is a directory or a special file or not writable
    /// by this process, or the temporary file cannot be created. Call once.
    Status Open(const char* path);

    /// True after a successful Open that made an unnamed temporary file.
    bool Unnamed() const { return unnamed_; }

    /// Appends bytes, buffered. After a failure further writes do nothing and
    /// Commit reports it.
    void Write(std::string_view bytes);

    /// Writes what is buffered, flushes the file to disk, gives an unnamed
    /// file its temporary name, closes it and renames it over the target.
    /// Right before the rename it asks `check`, if one is given.
    /// Returns kOk, kCannotWrite when any step failed, or kNotReplaced when
    /// the check answered false; in both cases the target is untouched and
    /// the temporary file removed.
    Status Commit(ReplaceCheck* check = nullptr);

private:
    bool FlushBuffer();
    bool OpenUnnamed();
    bool OpenNamed();
    bool LinkUnnamed();
    bool FormatTempName(unsigned counter);
    void Discard();

    int fd_ = -1;
    bool failed_ = false;
    bool unnamed_ = false;
    bool temp_exists_ = false;
    std::array<char, 4096> target_{};
    std::array<char, 4096> dir_{};  // the target's directory, "." for none
    std::array<char, 4096 + 64> temp_{};
    std::array<char, 8192> buffer_;
    std::size_t buffered_ = 0;
};

}  // namespace sorvane::settings
