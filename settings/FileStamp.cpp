// Taking a file's stamp with fstat (POSIX).
#include "settings/FileStamp.h"

#include <sys/stat.h>

#include <ctime>

namespace sorvane::settings {

FileStamp TakeStamp(int fd, std::int64_t settleSeconds) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return FileStamp{};
    return StampFromStat(st, settleSeconds);
}

FileStamp StampFromStat(const struct stat& st, std::int64_t settleSeconds) {
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.changeSeconds = static_cast<std::int64_t>(st.st_ctim.tv_sec);
    stamp.changeNanoseconds = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
    // A change time in the future (a clock set back, a network file system
    // with a clock of its own) never settles: the bytes are compared instead.
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return stamp;
    const std::int64_t age = static_cast<std::int64_t>(now.tv_sec) - stamp.changeSeconds -
                             (now.tv_nsec < stamp.changeNanoseconds ? 1 : 0);
    stamp.settled = age >= settleSeconds;
    return stamp;
}

}  // namespace sorvane::settings
