// Finding the player's Wine prefix and reading its "Map Controllers" option.
#include "platform/dinput/WinePrefix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>

namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version ";
constexpr std::string_view kBusKey = R"(System\\CurrentControlSet\\Services\\winebus)";
constexpr std::string_view kOption = R"("Map Controllers"=)";
constexpr std::string_view kDword = "dword:";

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HoldsPrefix(const std::string& folder) {
    const std::string base = folder == "/" ? std::string() : folder;
    return IsDirectory(base + "/drive_c") && IsRegularFile(base + "/system.reg");
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// The answer RegistryMapsControllers gives, built from a registry's lines as
// they are read: a line's beginning decides what it is (a key, the option,
// anything else), and only the option's value needs the rest of its line.
// A line may come in pieces (see ScanLines).
class RegistryScan {
public:
    /// A piece of a line: its beginning when `start`, its end when `end`
    /// (without the '\n').
    void Piece(std::string_view piece, bool start, bool end) {
        if (end && !piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        if (start)
            Begin(piece);
        else if (value_)
            value_->Continue(piece);
        if (end && value_) {
            const std::optional<unsigned long> dword = value_->Value();
            maps_ = !dword || *dword != 0;
            value_.reset();
        }
    }
    bool Maps() const { return !registry_ || maps_; }

private:
    // A dword value's text after "dword:": one to eight hex digits, nothing
    // but blanks after them; it may come in pieces.
    class DwordText {
    public:
        explicit DwordText(std::string_view text) {
            std::size_t digits = 0;
            for (int nibble = 0;
                 digits < text.size() && digits <= 8 && (nibble = HexDigit(text[digits])) >= 0;
                 ++digits)
                value_ = value_ * 16 + static_cast<unsigned long>(nibble);
            valid_ = digits > 0 && digits <= 8;
            Continue(text.substr(digits));
        }
        void Continue(std::string_view more) {
            for (char c : more)
                if (c != ' ' && c != '\t') valid_ = false;
        }
        std::optional<unsigned long> Value() const {
            return valid_ ? std::optional<unsigned long>(value_) : std::nullopt;
        }

    private:
        static int HexDigit(char c) {
            c = Lower(c);
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        }
        unsigned long value_ = 0;
        bool valid_ = false;
    };

    void Begin(std::string_view line) {
        if (first_) {
            first_ = false;
            registry_ = line.substr(0, kHeader.size()) == kHeader;
        }
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            in_bus_key_ =
                close != std::string_view::npos && SameText(line.substr(1, close - 1), kBusKey);
            return;
        }
        if (!in_bus_key_ || !StartsWithText(line, kOption)) return;
        const std::string_view value = line.substr(kOption.size());
        if (value.substr(0, kDword.size()) != kDword) {
            maps_ = true;  // another value type: Wine reads only a dword
            return;
        }
        value_.emplace(value.substr(kDword.size()));
    }

    bool first_ = true;
    bool registry_ = false;
    bool in_bus_key_ = false;
    bool maps_ = true;
    std::optional<DwordText> value_;  // the option's value, while its line goes on
};

// Feeds `scan` the lines of the bytes `read(buffer)` gives (the count put
// into `buffer`, 0 at the end, negative on a failure) through one fixed
// buffer, so that a registry of any size is read in the same small memory.
// A line longer than the buffer comes in pieces, its first piece a whole
// buffer: more than any key name or value that decides the answer. Returns
// the bytes read, or nothing after a failed read.
template <typename Read>
std::optional<std::uint64_t> ScanLines(Read read, RegistryScan& scan) {
    std::array<char, kRegistryReadBytes> buffer;
    std::size_t held = 0;    // an unfinished line's bytes at the buffer's front
    bool line_start = true;  // whether they begin their line
    std::uint64_t total = 0;
    for (;;) {
        const long got = read(std::span<char>(buffer).subspan(held));
        if (got < 0) return std::nullopt;
        total += static_cast<std::uint64_t>(got);
        const std::string_view bytes(buffer.data(), held + static_cast<std::size_t>(got));
        std::size_t from = 0;
        for (std::size_t end; (end = bytes.find('\n', from)) != std::string_view::npos;
             from = end + 1) {
            scan.Piece(bytes.substr(from, end - from), line_start, true);
            line_start = true;
        }
        std::string_view rest = bytes.substr(from);
        if (got == 0) {
            if (!rest.empty()) scan.Piece(rest, line_start, true);
            return total;
        }
        if (rest.size() == buffer.size()) {
            // A line longer than the buffer: pass on this piece, keeping a
            // last '\r' with the line's end (where it is dropped).
            const std::size_t pass = rest.back() == '\r' ? rest.size() - 1 : rest.size();
            scan.Piece(rest.substr(0, pass), line_start, false);
            line_start = false;
            rest.remove_prefix(pass);
        }
        std::memmove(buffer.data(), rest.data(), rest.size());
        held = rest.size();
    }
}

}  // namespace

std::string FindWinePrefix(const std::string& game_folder, const char* wineprefix,
                           const char* home) {
    std::string folder = game_folder;
    while (!folder.empty()) {
        if (HoldsPrefix(folder)) return folder;
        if (folder == "/") break;
        const std::size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos) break;
        folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
    }
    if (wineprefix != nullptr && *wineprefix != '\0') return wineprefix;
    if (home != nullptr && *home != '\0') return std::string(home) + "/.wine";
    return std::string();
}

bool RegistryMapsControllers(std::string_view text) {
    RegistryScan scan;
    ScanLines(
        [&text](std::span<char> into) {
            const std::size_t n = std::min(into.size(), text.size());
            text.copy(into.data(), n);
            text.remove_prefix(n);
            return static_cast<long>(n);
        },
        scan);
    return scan.Maps();
}

bool PrefixMapsControllers(const std::string& prefix) {
    if (prefix.empty()) return true;
    // Non-blocking: a FIFO in the file's place is not waited on.
    const int fd =
        ::open((prefix + "/system.reg").c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return true;
    struct stat info {};
    bool maps = true;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<unsigned long long>(info.st_size) <= kMaxRegistryBytes) {
        RegistryScan scan;
        const std::optional<std::uint64_t> read = ScanLines(
            [fd](std::span<char> into) {
                return static_cast<long>(::read(fd, into.data(), into.size()));
            },
            scan);
        // Only a file read whole counts: one that grew or shrank while it was
        // read is another program's half-written file.
        if (read && *read == static_cast<std::uint64_t>(info.st_size)) maps = scan.Maps();
    }
    ::close(fd);
    return maps;
}

bool WineMapsControllersHere() {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error)
        return PrefixMapsControllers(
            FindWinePrefix("", std::getenv("WINEPREFIX"), std::getenv("HOME")));
    return PrefixMapsControllers(
        FindWinePrefix(here.string(), std::getenv("WINEPREFIX"), std::getenv("HOME")));
}
