// Reading a settings file whole (up to a bound), or not at all while its
// stamp shows it unchanged, and loading a store from the bytes read.
#include "settings/SettingsSnapshot.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>

#include "settings/InfLoad.h"
#include "settings/InfMessages.h"
#include "settings/SafePath.h"

namespace sorvane::settings {
namespace {

// Hands out the bytes of a snapshot, then its end or its read error.
class BytesSource final : public InfPieceReader::Source {
public:
    BytesSource(std::string_view bytes, bool fails) : rest_(bytes), fails_(fails) {}
    std::ptrdiff_t Read(std::span<char> buffer) override {
        if (rest_.empty()) return fails_ ? -1 : 0;
        std::size_t n = std::min(buffer.size(), rest_.size());
        std::memcpy(buffer.data(), rest_.data(), n);
        rest_.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::string_view rest_;
    bool fails_;
};

// Reads the opened file `fd` into `snapshot`, up to kSnapshotByteLimit bytes
// and one more to tell a file of exactly that length from a longer one.
// `sizeHint` is what fstat said (the file may grow or shrink meanwhile).
void ReadOpened(int fd, std::int64_t sizeHint, FileSnapshot& snapshot) {
    snapshot.state = FileSnapshot::State::kRead;
    snapshot.bytes.clear();
    const std::size_t expected =
        sizeHint > 0 ? std::min(static_cast<std::size_t>(sizeHint), kSnapshotByteLimit) : 0;
    snapshot.bytes.reserve(expected + 1);
    std::array<char, 16384> chunk;
    while (snapshot.bytes.size() <= kSnapshotByteLimit) {
        const std::size_t wanted =
            std::min(chunk.size(), kSnapshotByteLimit + 1 - snapshot.bytes.size());
        const auto n = ::read(fd, chunk.data(), static_cast<unsigned>(wanted));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            snapshot.state = FileSnapshot::State::kReadError;
            return;
        }
        if (n == 0) return;
        snapshot.bytes.append(chunk.data(), static_cast<std::size_t>(n));
        // Only regular files are read: a short read is their end (as it was
        // then), and asking again for the 0 would cost a system call.
        if (static_cast<std::size_t>(n) < wanted) return;
    }
    snapshot.bytes.resize(kSnapshotByteLimit);
    snapshot.state = FileSnapshot::State::kTooLarge;
}

// Opens the file at `path` and reads it, unless the stamp shows it is the
// file `known` was taken of; see ReadIfChanged.
bool ReadUnlessKnown(const char* path, const FileStamp* known, StampTrust trust,
                     FileSnapshot& snapshot, FileStamp& stamp, std::int64_t settleSeconds) {
    // A stamp never taken has no file (size -1), and so has every stamp on
    // Windows: two such are the same, yet tell nothing.
    const FileStamp* trusted =
        known != nullptr && known->size >= 0 && (known->settled || trust == StampTrust::kLikely)
            ? known
            : nullptr;
    int fd = -1;
    // Taken before the bytes: a write while they are read moves the next one.
    FileStamp now;
    const OpenResult opened = OpenForReading(path, fd, &now, settleSeconds, trusted);
    if (opened == OpenResult::kKnown) return false;
    if (opened != OpenResult::kOpened) {
        stamp = FileStamp{};
        snapshot.bytes.clear();
        snapshot.state = opened == OpenResult::kAbsent ? FileSnapshot::State::kAbsent
                                                       : FileSnapshot::State::kCannotOpen;
        return true;
    }
    // Another program may have put the known file back under the name
    // between the look-up and the open.
    if (trusted != nullptr && now.SameAs(*trusted)) {
        ::close(fd);
        return false;
    }
    ReadOpened(fd, now.size, snapshot);
    ::close(fd);
    if (snapshot.state == FileSnapshot::State::kReadError) now.settled = false;
    stamp = now;
    return true;
}

}  // namespace

FileSnapshot ReadSnapshot(const char* path) {
    FileSnapshot snapshot;
    FileStamp ignored;
    ReadUnlessKnown(path, nullptr, StampTrust::kSettled, snapshot, ignored, kStampSettleSeconds);
    return snapshot;
}

bool ReadIfChanged(const char* path, const FileStamp& known, FileSnapshot& snapshot,
                   FileStamp& stamp, std::int64_t settleSeconds, StampTrust trust) {
    return ReadUnlessKnown(path, &known, trust, snapshot, stamp, settleSeconds);
}

bool LoadSnapshot(COrunInf& inf, const FileSnapshot& snapshot, const char* path) {
    std::string_view path_text = path != nullptr ? path : "";
    if (snapshot.state == FileSnapshot::State::kAbsent ||
        snapshot.state == FileSnapshot::State::kCannotOpen) {
        FormatInfMessage(inf.LastMessage, InfMessage::kCannotOpen, {path_text});
        return false;
    }
    // A file longer than a snapshot holds reads as one whose reading failed
    // after the bytes kept: it counts as not read to its end.
    BytesSource source(snapshot.bytes, snapshot.state == FileSnapshot::State::kReadError ||
                                           snapshot.state == FileSnapshot::State::kTooLarge);
    LoadPieces(inf, source, path_text);
    return true;
}

}  // namespace sorvane::settings
