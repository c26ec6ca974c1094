// Replaces a file as a whole, so that a failed save never loses the old one:
// the new contents go to a temporary file in the same directory, are flushed
// to disk and then renamed over the target in one step.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace sorvane::settings {

class AtomicFile {
public:
    enum class Status {
        kOk,
        kCannotOpen,   // the temporary file could not be created, or the
                       // target is something other than a regular file
        kCannotWrite,  // writing, flushing, closing or renaming failed
    };

    AtomicFile() = default;
    /// Removes the temporary file unless Commit succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Prepares to replace the file at `path`. A symbolic link (also a chain
    /// of them, or one whose file does not exist yet) is followed, so that the
    /// file it names is replaced and the link stays. Creates a new temporary
    /// file beside that file, exclusively (never reusing an existing name),
    /// with the permissions and, where allowed, the owner of the old file; a
    /// new file gets the usual permissions of a created file (0666 less the
    /// umask). Returns kOk, or kCannotOpen when the path is too long, a link
    /// cannot be followed, the target is a directory or a special file or not
    /// writable by this process, or the temporary file cannot be created.
    /// Call once.
    Status Open(const char* path);

    /// Appends bytes, buffered. After a failure further writes do nothing and
    /// Commit reports it.
    void Write(std::string_view bytes);

    /// Writes what is buffered, flushes the file to disk, closes it and renames
    /// it over the target. Returns kOk, or kCannotWrite when any step failed;
    /// the target is then untouched and the temporary file removed.
    Status Commit();

private:
    bool FlushBuffer();
    void Discard();

    int fd_ = -1;
    bool failed_ = false;
    bool temp_exists_ = false;
    std::array<char, 4096> target_{};
    std::array<char, 4096 + 64> temp_{};
    std::array<char, 8192> buffer_;
    std::size_t buffered_ = 0;
};

}  // namespace sorvane::settings
