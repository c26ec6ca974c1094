// Following links only where nobody else could have placed them, and opening
// the settings file without ever blocking on a FIFO or device (POSIX).
#include "settings/SafePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace sorvane::settings {
namespace {

constexpr int kMaxLinkHops = 40;  // the kernel's own limit for a chain of links

// Length of the directory part of `path`, including its final "/" (0 when
// the path has no directory part).
std::size_t DirectoryLength(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// True when the link `link` (whose own status is `st`) may be followed: its
// folder is written by its owner alone, or the link is ours or the folder
// owner's.
bool LinkTrusted(const char* link, const struct stat& st) {
    PathBuffer folder{};
    std::string_view path(link);
    std::size_t length = DirectoryLength(path);
    if (length == 0) {
        folder[0] = '.';
    } else {
        std::memcpy(folder.data(), path.data(), length);
    }
    struct stat dir;
    if (::stat(folder.data(), &dir) != 0) return false;
    if ((dir.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
    return st.st_uid == ::geteuid() || st.st_uid == dir.st_uid;
}

// FollowTrustedLinks; `found` also tells whether the file at the end exists,
// and `st` receives its lstat when it does, so that opening it needs no
// second look-up.
bool FollowLinks(const char* path, PathBuffer& out, bool& found, struct stat& st) {
    found = false;
    if (path == nullptr) return false;
    std::string_view start(path);
    if (start.empty() || start.size() >= out.size()) return false;
    std::memcpy(out.data(), start.data(), start.size());
    out[start.size()] = '\0';
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        if (::lstat(out.data(), &st) != 0) return errno == ENOENT;
        if (!S_ISLNK(st.st_mode)) {
            found = true;
            return true;
        }
        if (!LinkTrusted(out.data(), st)) return false;
        PathBuffer link;
        ssize_t n = ::readlink(out.data(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return false;
        // A relative link is relative to the directory that holds the link.
        std::size_t keep = link[0] == '/' ? 0 : DirectoryLength(out.data());
        if (keep + static_cast<std::size_t>(n) >= out.size()) return false;
        std::memcpy(out.data() + keep, link.data(), static_cast<std::size_t>(n));
        out[keep + static_cast<std::size_t>(n)] = '\0';
    }
    return false;
}

}  // namespace

bool FollowTrustedLinks(const char* path, PathBuffer& out) {
    bool found = false;
    struct stat status;
    return FollowLinks(path, out, found, status);
}

bool StampAtPath(const char* path, FileStamp& stamp, std::int64_t settleSeconds) {
    PathBuffer target;
    bool found = false;
    struct stat st;
    if (!FollowLinks(path, target, found, st) || !found || !S_ISREG(st.st_mode)) return false;
    stamp = StampFromStat(st, settleSeconds);
    return true;
}

OpenResult OpenForReading(const char* path, int& fd, FileStamp* stamp, std::int64_t settleSeconds,
                          const FileStamp* unlessKnown) {
    fd = -1;
    PathBuffer target;
    bool found = false;
    struct stat st;
    if (!FollowLinks(path, target, found, st)) return OpenResult::kCannotOpen;
    if (!found) return OpenResult::kAbsent;
    // Not even opened: opening some devices has effects of its own.
    if (!S_ISREG(st.st_mode)) return OpenResult::kCannotOpen;
    if (unlessKnown != nullptr && StampFromStat(st, settleSeconds).SameAs(*unlessKnown))
        return OpenResult::kKnown;
    // The name may have been replaced since the look-up: a link is then not
    // followed (O_NOFOLLOW), and a FIFO or device is opened without waiting
    // and refused below. O_NONBLOCK then stays: reads of a regular file never
    // wait on it, and clearing it would cost two more system calls per load.
    int opened = ::open(target.data(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (opened < 0) return errno == ENOENT ? OpenResult::kAbsent : OpenResult::kCannotOpen;
    struct stat now;
    if (::fstat(opened, &now) != 0 || !S_ISREG(now.st_mode)) {
        ::close(opened);
        return OpenResult::kCannotOpen;
    }
    if (stamp != nullptr) *stamp = StampFromStat(now, settleSeconds);
    fd = opened;
    return OpenResult::kOpened;
}

}  // namespace sorvane::settings
