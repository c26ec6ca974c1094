// Whole-file replacement through a temporary file and rename (POSIX).
#include "settings/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sorvane::settings {
namespace {

constexpr int kMaxLinkHops = 40;  // the kernel's own limit for a chain of links

// Length of the directory part of `path`, including its final "/" (0 when
// the path has no directory part).
std::size_t DirectoryLength(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Follows symbolic links from `path`; `out` receives the path of the file
// they name, which need not exist yet. False when that cannot be done.
bool ResolveLinks(const char* path, std::array<char, 4096>& out) {
    std::string_view start(path);
    if (start.empty() || start.size() >= out.size()) return false;
    std::memcpy(out.data(), start.data(), start.size());
    out[start.size()] = '\0';
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(out.data(), &st) != 0) return errno == ENOENT;
        if (!S_ISLNK(st.st_mode)) return true;
        std::array<char, 4096> link;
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

// Makes the rename itself durable. Best effort: the data is already on disk,
// and some file systems refuse to sync a directory.
void SyncDirectoryOf(std::string_view file) {
    std::array<char, 4096> dir;
    std::size_t n = DirectoryLength(file);
    if (n == 0) {
        dir[0] = '.';
        n = 1;
    }
    std::memcpy(dir.data(), file.data(), std::min(n, dir.size() - 1));
    dir[std::min(n, dir.size() - 1)] = '\0';
    int fd = ::open(dir.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

AtomicFile::Status AtomicFile::Open(const char* path) {
    if (path == nullptr || fd_ >= 0 || !ResolveLinks(path, target_)) return Status::kCannotOpen;

    struct stat old_file;
    bool replacing = ::stat(target_.data(), &old_file) == 0;
    // Renaming over a directory or a device node would destroy it.
    if (replacing && !S_ISREG(old_file.st_mode)) return Status::kCannotOpen;
    // A rename ignores the file's own permissions; a file the user may not
    // write stays protected, as it would be if it were opened for writing.
    if (replacing && ::faccessat(AT_FDCWD, target_.data(), W_OK, AT_EACCESS) != 0) {
        return Status::kCannotOpen;
    }

    std::string_view target(target_.data());
    std::size_t dir_length = DirectoryLength(target);
    std::string_view dir = target.substr(0, dir_length);
    std::string_view name = target.substr(dir_length);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        int n =
            std::snprintf(temp_.data(), temp_.size(), "%.*s.%.*s.%ld-%u.tmp",
                          static_cast<int>(dir.size()), dir.data(), static_cast<int>(name.size()),
                          name.data(), static_cast<long>(::getpid()), counter++);
        if (n < 0 || static_cast<std::size_t>(n) >= temp_.size()) return Status::kCannotOpen;
        // O_EXCL: never open a file that someone else placed under that name.
        // 0666 lets the umask decide, as for any newly created file.
        fd_ = ::open(temp_.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) break;
        if (errno != EEXIST) return Status::kCannotOpen;
    }
    if (fd_ < 0) return Status::kCannotOpen;
    temp_exists_ = true;

    if (replacing) {
        // Owner first: changing the owner may clear set-id bits that the
        // mode then restores. Either may be refused (not our file, or a file
        // system without owners); the new file then keeps what it was given.
        if (old_file.st_uid != ::geteuid() || old_file.st_gid != ::getegid()) {
            [[maybe_unused]] int owner_kept = ::fchown(fd_, old_file.st_uid, old_file.st_gid);
        }
        [[maybe_unused]] int mode_kept = ::fchmod(fd_, old_file.st_mode & 07777);
    }
    return Status::kOk;
}

void AtomicFile::Write(std::string_view bytes) {
    while (!bytes.empty() && fd_ >= 0 && !failed_) {
        if (buffered_ == buffer_.size() && !FlushBuffer()) return;
        std::size_t n = std::min(bytes.size(), buffer_.size() - buffered_);
        std::memcpy(buffer_.data() + buffered_, bytes.data(), n);
        buffered_ += n;
        bytes.remove_prefix(n);
    }
}

bool AtomicFile::FlushBuffer() {
    std::size_t done = 0;
    while (done < buffered_) {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffered_ - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    buffered_ = 0;
    return true;
}

AtomicFile::Status AtomicFile::Commit() {
    if (fd_ < 0) return Status::kCannotWrite;
    bool ok = !failed_ && FlushBuffer() && ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (ok && ::rename(temp_.data(), target_.data()) == 0) {
        temp_exists_ = false;
        SyncDirectoryOf(target_.data());
        return Status::kOk;
    }
    Discard();
    return Status::kCannotWrite;
}

void AtomicFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (temp_exists_) {
        ::unlink(temp_.data());
        temp_exists_ = false;
    }
}

}  // namespace sorvane::settings
