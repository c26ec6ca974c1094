// Finding the player's Wine prefix and reading its "Map Controllers" option.
#include "platform/dinput/WinePrefix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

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

// The value of a dword line's text after "dword:": one to eight hex digits,
// nothing but blanks after them; nothing when malformed.
std::optional<unsigned long> ParseDword(std::string_view text) {
    std::size_t digits = 0;
    unsigned long value = 0;
    for (; digits < text.size() && digits <= 8; ++digits) {
        const char c = Lower(text[digits]);
        int nibble = -1;
        if (c >= '0' && c <= '9') nibble = c - '0';
        if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
        if (nibble < 0) break;
        value = value * 16 + static_cast<unsigned long>(nibble);
    }
    if (digits == 0 || digits > 8) return std::nullopt;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\t') return std::nullopt;
    return value;
}

// Reads a whole regular file of at most `limit` bytes; nothing otherwise.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit) {
    // Non-blocking: a FIFO in the file's place is not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> result;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<unsigned long long>(info.st_size) <= limit) {
        std::string bytes;
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        bool failed = false;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0) break;  // shrank while being read: take what was there
            done += static_cast<std::size_t>(got);
        }
        // A file that grew past the limit while being read is not taken either.
        char extra = 0;
        if (!failed && done == bytes.size() && ::read(fd, &extra, 1) == 0) {
            bytes.resize(done);
            result = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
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
    if (text.substr(0, kHeader.size()) != kHeader) return true;
    bool in_bus_key = false;
    bool maps = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            in_bus_key =
                close != std::string_view::npos && SameText(line.substr(1, close - 1), kBusKey);
            continue;
        }
        if (!in_bus_key || !StartsWithText(line, kOption)) continue;
        std::string_view value = line.substr(kOption.size());
        if (value.substr(0, kDword.size()) != kDword) {
            maps = true;  // another value type: Wine reads only a dword
            continue;
        }
        const auto dword = ParseDword(value.substr(kDword.size()));
        maps = !dword || *dword != 0;
    }
    return maps;
}

bool PrefixMapsControllers(const std::string& prefix) {
    if (prefix.empty()) return true;
    const auto text = ReadSmallFile(prefix + "/system.reg", kMaxRegistryBytes);
    return !text || RegistryMapsControllers(*text);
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
