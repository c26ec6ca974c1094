// How the store reaches its file in a folder that others may write to.
//
// A symbolic link is followed only where nobody else could have put it: in a
// folder that users other than its owner may write to (group- or
// world-writable), a link counts only when it belongs to the user running the
// tool or to the folder's owner, as the kernel's protected_symlinks rule does
// for sticky folders. Links in a folder that only its owner writes to are
// followed as any program follows them.
//
// A file that is no regular file (a FIFO, a socket, a device) is never read
// or replaced, and looking at one never blocks.
#pragma once

#include <array>
#include <cstdint>

#include "settings/FileStamp.h"

namespace sorvane::settings {

/// Room for a path, its NUL included.
using PathBuffer = std::array<char, 4096>;

/// Follows the chain of symbolic links that starts at `path` (at most 40, the
/// kernel's limit); `out` receives the path of the file it ends at, which need
/// not exist. A relative link is taken relative to the folder of the link.
/// Returns false when the chain cannot be followed: a link the rule above
/// refuses, a loop or too long a chain, a link that cannot be read, a path
/// that does not fit, an empty or null `path`, or a look-up that fails for
/// another reason than "no such file".
bool FollowTrustedLinks(const char* path, PathBuffer& out);

/// The stamp of the regular file at the end of `path`'s links (followed as
/// FollowTrustedLinks does), without opening it: true with `stamp` as
/// TakeStamp would give it for the file opened; false, `stamp` left alone,
/// when there is none or it is no regular file. A look at an unchanged file
/// costs one system call where opening it costs three. Always false on
/// Windows, whose stamps never settle.
bool StampAtPath(const char* path, FileStamp& stamp,
                 std::int64_t settleSeconds = kStampSettleSeconds);

/// How OpenForReading ended.
enum class OpenResult {
    kOpened,
    kAbsent,      // there is plainly no file: nothing at the end of the links
    kCannotOpen,  // anything else: a refused link, no permission, a directory,
                  // a FIFO, socket or device, or another error
    kKnown,       // the file's stamp is the one the caller knew: not opened
};

/// Opens the regular file at `path` for reading, with links followed as
/// FollowTrustedLinks does. Never blocks: anything but a regular file is
/// refused without being read, and a FIFO or device that appears in its
/// place between the look-up and the open is opened without waiting and
/// refused. `fd` receives the descriptor (close-on-exec; it may keep the
/// O_NONBLOCK it was opened with, which reads of a regular file ignore) for
/// kOpened and -1 otherwise; the caller closes it. For kOpened, `stamp`
/// (when not null) receives the opened file's stamp as TakeStamp(fd,
/// settleSeconds) gives it, taken by the same system call that checked the
/// file; otherwise it is left alone.
/// With `unlessKnown`, a regular file whose stamp at the end of the links is
/// SameAs it (settled or not) is not opened: kKnown, with `fd` -1 and
/// `stamp` left alone. The look-up that follows the links tells this, so
/// a caller that only opens a file it does not know yet pays no extra
/// system call for asking. Never kKnown on Windows, whose stamps say nothing.
OpenResult OpenForReading(const char* path, int& fd, FileStamp* stamp = nullptr,
                          std::int64_t settleSeconds = kStampSettleSeconds,
                          const FileStamp* unlessKnown = nullptr);

}  // namespace sorvane::settings
