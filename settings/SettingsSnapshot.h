// A settings file's bytes as they were at one moment, read whole, and the
// loading of a store from them. Another program (the game) writes the same
// file: the window keeps the bytes it last read or wrote and compares them
// with the file's bytes now, never its time stamp or size, which can stay
// the same when a counter goes from 41 to 42. Only the twice-a-second look
// of an idle window skips the reading, while the file's stamp (FileStamp.h)
// shows that it cannot have changed since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/COrunInf.h"
#include "settings/FileStamp.h"

namespace sorvane::settings {

/// The most bytes of a file a snapshot keeps. A settings file holds at most
/// 128 items of two 255-byte texts; anything longer is not one the store can
/// take whole, and is read no further, so that memory stays flat whatever
/// the file (a multi-gigabyte one included).
inline constexpr std::size_t kSnapshotByteLimit = std::size_t{1} << 20;

struct FileSnapshot {
    enum class State {
        kRead,        // read to its end
        kAbsent,      // no file (nothing at the end of its links)
        kCannotOpen,  // there is something that cannot be opened (see
                      // OpenForReading in SafePath.h)
        kReadError,   // reading failed part-way
        kTooLarge,    // longer than kSnapshotByteLimit: read no further
    };
    State state = State::kAbsent;
    /// Every byte for kRead, those before the failure for kReadError, the
    /// first kSnapshotByteLimit for kTooLarge, none otherwise.
    std::string bytes;

    friend bool operator==(const FileSnapshot&, const FileSnapshot&) = default;
};

/// Reads the file at `path` whole, up to kSnapshotByteLimit bytes, with links
/// and special files handled as OpenForReading does (never blocks on a FIFO
/// or device). Allocates at most kSnapshotByteLimit + 1 bytes.
FileSnapshot ReadSnapshot(const char* path);

/// Which stamp that the file still has spares ReadIfChanged the reading.
enum class StampTrust {
    /// Only a settled one: the file then holds the bytes the caller read
    /// with it.
    kSettled,
    /// Any one, settled or not. An unsettled stamp shows the file only
    /// likely unchanged (a write in the same clock tick leaves it as it was):
    /// for a caller that reads the file again before the bytes count.
    kLikely,
};

/// Reads the file at `path` as ReadSnapshot does, unless `known`, the stamp
/// taken when the caller's snapshot was read, is trusted as `trust` says and
/// the file's stamp now is the same: then returns false and leaves
/// `snapshot` and `stamp` alone (the file is the one the caller read). A
/// stamp that was never taken (the default one) spares nothing. Otherwise
/// returns true with `snapshot` read now and `stamp` taken before its bytes
/// were read (a write during the reading moves the next stamp); `stamp` is
/// settled only for a snapshot read to its end or to kSnapshotByteLimit, so
/// a file that could not be opened or read is looked at again next time.
/// `settleSeconds` is how old the change time must be for a stamp to settle.
/// Either way the file is looked up once: a read costs no extra system call
/// for the look at its stamp.
bool ReadIfChanged(const char* path, const FileStamp& known, FileSnapshot& snapshot,
                   FileStamp& stamp, std::int64_t settleSeconds = kStampSettleSeconds,
                   StampTrust trust = StampTrust::kSettled);

/// Loads `inf` from `snapshot` as COrunInf::Load would have loaded it from
/// the file at `path` at that moment: for kAbsent and kCannotOpen false, with
/// LastMessage "cannot open" and the store unchanged; otherwise true, with
/// the store cleared and filled (LastMessage "cannot parse" at a rejected
/// line, or "cannot read" after the bytes of a kReadError or kTooLarge, when
/// no line before was rejected). Allocates nothing.
bool LoadSnapshot(COrunInf& inf, const FileSnapshot& snapshot, const char* path);

}  // namespace sorvane::settings
