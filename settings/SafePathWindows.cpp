// Reaching the store's file on Windows. Folders there have no POSIX modes and
// links no POSIX owners, so the rule for links in shared folders does not
// apply: a path is taken as the system resolves it. What stays is that only
// a plain disk file is read, and that the CP932 path goes to the wide API.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstring>

#include "settings/SafePath.h"
#include "settings/WidePath.h"

namespace sorvane::settings {

bool FollowTrustedLinks(const char* path, PathBuffer& out) {
    if (path == nullptr || path[0] == '\0') return false;
    const std::size_t length = std::strlen(path);
    if (length >= out.size()) return false;
    std::memcpy(out.data(), path, length + 1);
    return true;
}

bool StampAtPath(const char* /*path*/, FileStamp& /*stamp*/, std::int64_t /*settleSeconds*/) {
    return false;
}

OpenResult OpenForReading(const char* path, int& fd, FileStamp* stamp, std::int64_t settleSeconds,
                          const FileStamp* /*unlessKnown*/) {
    fd = -1;
    std::array<wchar_t, 4096> wide;
    if (Cp932PathToWide(path, wide) == 0) return OpenResult::kCannotOpen;
    const DWORD attributes = ::GetFileAttributesW(wide.data());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? OpenResult::kAbsent
                   : OpenResult::kCannotOpen;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return OpenResult::kCannotOpen;
    const int opened = ::_wopen(wide.data(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (opened < 0) return OpenResult::kCannotOpen;
    // A device name (CON, NUL, COM1) is no file, whatever folder it is in.
    if (::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(opened))) != FILE_TYPE_DISK) {
        ::_close(opened);
        return OpenResult::kCannotOpen;
    }
    if (stamp != nullptr) *stamp = TakeStamp(opened, settleSeconds);
    fd = opened;
    return OpenResult::kOpened;
}

}  // namespace sorvane::settings
