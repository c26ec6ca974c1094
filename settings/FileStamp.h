// What the file system tells of a settings file without reading it: which
// file it is, its size and its status-change time. Nothing can set the
// change time back, so while these stay the same the bytes have not changed
// and the window's twice-a-second look at the file need not read them.
#pragma once

#include <cstdint>

#ifndef _WIN32
struct stat;
#endif

namespace sorvane::settings {

/// Seconds a file's change time must lie in the past before its stamp is
/// trusted. File systems keep that time in ticks of up to a few seconds (two
/// on FAT); a write in the same tick as the look that took the stamp would
/// leave it as it was.
inline constexpr std::int64_t kStampSettleSeconds = 3;

struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;
    /// The change time lay kStampSettleSeconds or more in the past when the
    /// stamp was taken: any later change of the file moves it. False for a
    /// stamp that could not be taken or that the platform cannot give.
    bool settled = false;

    /// The same file with the same size and change time (`settled` aside).
    bool SameAs(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               changeSeconds == other.changeSeconds && changeNanoseconds == other.changeNanoseconds;
    }
};

/// The stamp of the open file `fd`, with `settled` decided against the
/// system's clock now and `settleSeconds`. Returns a stamp with `settled`
/// false when fstat fails, and always on Windows, which keeps no change time
/// that every file system maintains: its caller compares the bytes instead.
FileStamp TakeStamp(int fd, std::int64_t settleSeconds = kStampSettleSeconds);

#ifndef _WIN32
/// As TakeStamp, from what fstat or stat already told of the file, for a
/// caller that had to ask anyway.
FileStamp StampFromStat(const struct stat& st, std::int64_t settleSeconds = kStampSettleSeconds);
#endif

}  // namespace sorvane::settings
