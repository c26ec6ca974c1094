// Reading a settings file whole, and loading a store from the bytes read.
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

}  // namespace

FileSnapshot ReadSnapshot(const char* path) {
    FileSnapshot snapshot;
    int fd = -1;
    switch (OpenForReading(path, fd)) {
        case OpenResult::kAbsent:
            snapshot.state = FileSnapshot::State::kAbsent;
            return snapshot;
        case OpenResult::kCannotOpen:
            snapshot.state = FileSnapshot::State::kCannotOpen;
            return snapshot;
        case OpenResult::kOpened:
            break;
    }
    snapshot.state = FileSnapshot::State::kRead;
    std::array<char, 4096> chunk;
    for (;;) {
        ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            snapshot.state = FileSnapshot::State::kReadError;
            break;
        }
        if (n == 0) break;
        snapshot.bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return snapshot;
}

bool LoadSnapshot(COrunInf& inf, const FileSnapshot& snapshot, const char* path) {
    std::string_view path_text = path != nullptr ? path : "";
    if (snapshot.state == FileSnapshot::State::kAbsent ||
        snapshot.state == FileSnapshot::State::kCannotOpen) {
        FormatInfMessage(inf.LastMessage, InfMessage::kCannotOpen, {path_text});
        return false;
    }
    BytesSource source(snapshot.bytes, snapshot.state == FileSnapshot::State::kReadError);
    LoadPieces(inf, source, path_text);
    return true;
}

}  // namespace sorvane::settings
