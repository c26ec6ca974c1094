// CP932 paths to the wide Windows API.
#include "settings/WidePath.h"

#include <windows.h>

#include <climits>
#include <cstring>

namespace sorvane::settings {

// Turns a CP932 path into UTF-16 in the caller's buffer, refusing unusable arguments before the
// conversion and reporting each failure as 0.
std::size_t Cp932PathToWide(const char* path, std::span<wchar_t> wide) {
    if (path == nullptr || path[0] == '\0' || wide.size() < 2) return 0;
    const std::size_t length = std::strlen(path);
    if (length > INT_MAX || wide.size() - 1 > INT_MAX) return 0;
    // The byte count excludes the NUL, so the call writes none; one slot is held back for it: a
    // 4096-element buffer takes at most 4095 converted characters.
    const int got = ::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, path, static_cast<int>(length),
                                          wide.data(), static_cast<int>(wide.size() - 1));
    if (got <= 0) return 0;
    wide[static_cast<std::size_t>(got)] = L'\0';
    return static_cast<std::size_t>(got);
}

}  // namespace sorvane::settings
