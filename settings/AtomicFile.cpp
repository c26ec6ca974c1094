// Whole-file replacement through a temporary file and rename (Linux): an
// unnamed temporary file where the file system has them, else a named one,
// and the removal of named ones left by saves that were killed.
#include "settings/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "settings/SafePath.h"

namespace sorvane::settings {
namespace {

constexpr int kNameAttempts = 100;
// No process id on Linux is larger (PID_MAX_LIMIT on 64-bit systems).
constexpr std::uint64_t kMaxProcessId = 4194304;
constexpr std::uint64_t kMaxCounter = 0xFFFFFFFFu;
constexpr std::string_view kTempEnd = ".tmp";

std::atomic<AtomicFile::TempKind> temp_kind{AtomicFile::TempKind::kUnnamedFirst};
// Numbers the temporary names of this process; shared by all files.
std::atomic<unsigned> name_counter{0};

// Length of the directory part of `path`, including its final "/" (0 when
// the path has no directory part).
std::size_t DirectoryLength(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Makes the rename itself durable. Best effort: the data is already on disk,
// and some file systems refuse to sync a directory.
void SyncDirectory(const char* dir) {
    int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The path under which /proc shows an open file of this process.
std::array<char, 32> ProcPathOf(int fd) {
    std::array<char, 32> path{};
    std::snprintf(path.data(), path.size(), "/proc/self/fd/%d", fd);
    return path;
}

// A decimal number as this program writes it: digits only, no sign, no
// leading zero, at most `max`. False for anything else.
bool ParseNumber(std::string_view text, std::uint64_t max, std::uint64_t& value) {
    if (text.empty() || text.size() > 10 || (text[0] == '0' && text.size() > 1)) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value <= max;
}

// True when `entry` is exactly ".<name>.<pid>-<n>.tmp", the name Open gives
// a temporary file for `name`; `pid` receives the process id.
bool IsTempNameOf(std::string_view entry, std::string_view name, pid_t& pid) {
    if (entry.size() < name.size() + 2 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry[name.size() + 1] != '.') {
        return false;
    }
    std::string_view rest = entry.substr(name.size() + 2);
    if (rest.size() < kTempEnd.size() || rest.substr(rest.size() - kTempEnd.size()) != kTempEnd) {
        return false;
    }
    rest.remove_suffix(kTempEnd.size());
    std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return false;
    std::uint64_t id = 0;
    std::uint64_t counter = 0;
    if (!ParseNumber(rest.substr(0, dash), kMaxProcessId, id) || id == 0 ||
        !ParseNumber(rest.substr(dash + 1), kMaxCounter, counter)) {
        return false;
    }
    pid = static_cast<pid_t>(id);
    return true;
}

// Only "no such process" is proof that a process has gone; a process of
// another user answers "not permitted" and counts as running.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// Removes the temporary files of saves of `name` that were killed before
// they could clean up. Best effort: a directory that cannot be read or an
// entry that cannot be removed is left as it is. Reads the directory with
// getdents64 into a fixed buffer, since a save takes no heap memory.
void RemoveLeftovers(const char* dir, std::string_view name) {
    int dir_fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return;
    alignas(alignof(dirent64)) std::array<char, 4096> entries;
    for (;;) {
        ssize_t got = ::getdents64(dir_fd, entries.data(), entries.size());
        if (got <= 0) break;
        std::size_t end = static_cast<std::size_t>(got);
        for (std::size_t at = 0; at < end;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries.data() + at);
            at += entry->d_reclen;
            pid_t pid = 0;
            if (!IsTempNameOf(entry->d_name, name, pid) || ProcessRuns(pid)) continue;
            // Only a regular file can be ours; a link of that name is not
            // followed and not removed, nor is anything else.
            struct stat st;
            if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISREG(st.st_mode)) {
                continue;
            }
            ::unlinkat(dir_fd, entry->d_name, 0);
        }
    }
    ::close(dir_fd);
}

}  // namespace

AtomicFile::TempKind AtomicFile::SetTempKind(TempKind kind) { return temp_kind.exchange(kind); }

AtomicFile::~AtomicFile() { Discard(); }

AtomicFile::Status AtomicFile::Open(const char* path) {
    if (path == nullptr || fd_ >= 0 || !FollowTrustedLinks(path, target_))
        return Status::kCannotOpen;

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
    if (dir_length == 0) {
        dir_[0] = '.';
        dir_[1] = '\0';
    } else {
        std::memcpy(dir_.data(), target.data(), dir_length);
        dir_[dir_length] = '\0';
    }

    bool opened = (temp_kind.load() == TempKind::kUnnamedFirst && OpenUnnamed()) || OpenNamed();
    if (!opened) return Status::kCannotOpen;

    if (replacing) {
        // Owner first: changing the owner may clear set-id bits that the
        // mode then restores. Either may be refused (not our file, or a file
        // system without owners); the new file then keeps what it was given.
        if (old_file.st_uid != ::geteuid() || old_file.st_gid != ::getegid()) {
            [[maybe_unused]] int owner_kept = ::fchown(fd_, old_file.st_uid, old_file.st_gid);
        }
        [[maybe_unused]] int mode_kept = ::fchmod(fd_, old_file.st_mode & 07777);
    }
    RemoveLeftovers(dir_.data(), target.substr(dir_length));
    return Status::kOk;
}

bool AtomicFile::OpenUnnamed() {
    // Any refusal (an old kernel answers EISDIR, a file system without
    // unnamed files EOPNOTSUPP, others EINVAL) sends the save down the named
    // path, which reports the errors that are real.
    // 0666 lets the umask decide, as for any newly created file.
    int fd = ::open(dir_.data(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The file is named later through /proc; without /proc (a bare chroot)
    // it could not be, so the named path is taken from the start.
    struct stat direct;
    struct stat via_proc;
    if (::fstat(fd, &direct) != 0 || ::stat(ProcPathOf(fd).data(), &via_proc) != 0 ||
        direct.st_dev != via_proc.st_dev || direct.st_ino != via_proc.st_ino) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    unnamed_ = true;
    return true;
}

bool AtomicFile::OpenNamed() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        if (!FormatTempName(name_counter++)) return false;
        // O_EXCL: never open a file that someone else placed under that name.
        fd_ = ::open(temp_.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temp_exists_ = true;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool AtomicFile::FormatTempName(unsigned counter) {
    std::string_view target(target_.data());
    std::size_t dir_length = DirectoryLength(target);
    std::string_view dir = target.substr(0, dir_length);
    std::string_view name = target.substr(dir_length);
    int n = std::snprintf(temp_.data(), temp_.size(), "%.*s.%.*s.%ld-%u.tmp",
                          static_cast<int>(dir.size()), dir.data(), static_cast<int>(name.size()),
                          name.data(), static_cast<long>(::getpid()), counter);
    return n >= 0 && static_cast<std::size_t>(n) < temp_.size();
}

bool AtomicFile::LinkUnnamed() {
    const std::array<char, 32> proc_path = ProcPathOf(fd_);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        if (!FormatTempName(name_counter++)) return false;
        // linkat never replaces a file, so a name already taken is skipped.
        if (::linkat(AT_FDCWD, proc_path.data(), AT_FDCWD, temp_.data(), AT_SYMLINK_FOLLOW) == 0) {
            temp_exists_ = true;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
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

AtomicFile::Status AtomicFile::Commit(ReplaceCheck* check) {
    if (fd_ < 0) return Status::kCannotWrite;
    // The unnamed file gets its name only once its contents are on disk: a
    // crash before this point leaves nothing, and one between the link and
    // the rename leaves a named file that a later save removes.
    bool ok = !failed_ && FlushBuffer() && ::fsync(fd_) == 0 && (!unnamed_ || LinkUnnamed());
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    // Asked as late as possible: only the rename is left after it.
    if (ok && check != nullptr && !check->MayReplace()) {
        Discard();
        return Status::kNotReplaced;
    }
    if (ok && ::rename(temp_.data(), target_.data()) == 0) {
        temp_exists_ = false;
        SyncDirectory(dir_.data());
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
