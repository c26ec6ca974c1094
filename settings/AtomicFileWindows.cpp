// Whole-file replacement through a named temporary file on Windows: written
// with CREATE_NEW, flushed with FlushFileBuffers and moved over the target
// with MoveFileExW, plus the removal of temporary files left by saves that
// were killed. The contract is AtomicFile.h's; AtomicFile.cpp is the POSIX one.
#include <aclapi.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "settings/AtomicFile.h"
#include "settings/WidePath.h"

namespace sorvane::settings {
namespace {

constexpr int kNameAttempts = 100;
constexpr std::uint64_t kMaxProcessId = 0xFFFFFFFFu;
constexpr std::uint64_t kMaxCounter = 0xFFFFFFFFu;
constexpr std::wstring_view kTempEnd = L".tmp";
// What the new file takes over from the old one; read-only is refused before.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::atomic<AtomicFile::TempKind> temp_kind{AtomicFile::TempKind::kUnnamedFirst};
// Numbers the temporary names of this process; shared by all files.
std::atomic<unsigned> name_counter{0};

HANDLE AsHandle(void* handle) { return static_cast<HANDLE>(handle); }

// Length of the directory part of `path`, including its final separator
// ("\", "/", or the ":" of a drive), 0 when there is none.
std::size_t DirectoryLength(std::wstring_view path) {
    std::size_t last = path.find_last_of(L"\\/:");
    return last == std::wstring_view::npos ? 0 : last + 1;
}

// Copies `text` and a NUL into `out` at `at`; false when it does not fit.
bool Put(std::span<wchar_t> out, std::size_t& at, std::wstring_view text) {
    if (at + text.size() >= out.size()) return false;
    std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    at += text.size();
    out[at] = L'\0';
    return true;
}

bool PutNumber(std::span<wchar_t> out, std::size_t& at, std::uint64_t value) {
    std::array<wchar_t, 24> digits;
    std::size_t n = digits.size();
    do {
        digits[--n] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    return Put(out, at, {digits.data() + n, digits.size() - n});
}

// A decimal number as this program writes it: digits only, no sign, no
// leading zero, at most `max`. False for anything else.
bool ParseNumber(std::wstring_view text, std::uint64_t max, std::uint64_t& value) {
    if (text.empty() || text.size() > 10 || (text[0] == L'0' && text.size() > 1)) return false;
    value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    return value <= max;
}

// True when `entry` is exactly ".<name>.<pid>-<n>.tmp", the name Open gives
// a temporary file for `name`; `pid` receives the process id.
bool IsTempNameOf(std::wstring_view entry, std::wstring_view name, DWORD& pid) {
    if (entry.size() < name.size() + 2 || entry[0] != L'.' ||
        entry.substr(1, name.size()) != name || entry[name.size() + 1] != L'.') {
        return false;
    }
    std::wstring_view rest = entry.substr(name.size() + 2);
    if (rest.size() < kTempEnd.size() || rest.substr(rest.size() - kTempEnd.size()) != kTempEnd) {
        return false;
    }
    rest.remove_suffix(kTempEnd.size());
    std::size_t dash = rest.find(L'-');
    if (dash == std::wstring_view::npos) return false;
    std::uint64_t id = 0;
    std::uint64_t counter = 0;
    if (!ParseNumber(rest.substr(0, dash), kMaxProcessId, id) || id == 0 ||
        !ParseNumber(rest.substr(dash + 1), kMaxCounter, counter)) {
        return false;
    }
    pid = static_cast<DWORD>(id);
    return true;
}

// Only "no such process" or a process seen to have ended is proof that it
// has gone; one that cannot be asked (another user's) counts as running.
bool ProcessRuns(DWORD pid) {
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return !ended;
}

// Removes the temporary files of saves of `name` in the folder `dir` (its
// path with the final separator, empty for the current folder) that were
// killed before they could clean up. Best effort. Every entry is listed and
// matched here, since the system's own patterns also match short names.
void RemoveLeftovers(std::wstring_view dir, std::wstring_view name) {
    std::array<wchar_t, 4096 + 320> path;
    std::size_t at = 0;
    if (!Put(path, at, dir) || !Put(path, at, L"*")) return;
    WIN32_FIND_DATAW entry;
    HANDLE find =
        ::FindFirstFileExW(path.data(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        DWORD pid = 0;
        // Only a plain file can be ours; a folder or a link of that name is
        // not followed and not removed.
        if (!IsTempNameOf(entry.cFileName, name, pid) ||
            (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
                0 ||
            ProcessRuns(pid)) {
            continue;
        }
        std::size_t file_at = 0;
        if (Put(path, file_at, dir) && Put(path, file_at, entry.cFileName)) {
            ::DeleteFileW(path.data());
        }
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
}

// Replaces a link's path in `target` with the path of the file it names, so
// that the file is replaced and the link stays. False when that file cannot
// be reached (also when it does not exist).
bool FollowLink(std::array<wchar_t, 4096>& target) {
    HANDLE file =
        ::CreateFileW(target.data(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::array<wchar_t, 4096> final_path;
    const DWORD n =
        ::GetFinalPathNameByHandleW(file, final_path.data(), static_cast<DWORD>(final_path.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ::CloseHandle(file);
    if (n == 0 || n >= final_path.size()) return false;
    std::copy(final_path.begin(), final_path.begin() + n + 1, target.begin());
    return true;
}

// Whether the old file can be replaced now: opening it for deletion, with
// every kind of sharing allowed, fails when another program holds it open
// without FILE_SHARE_DELETE, or when this user may not replace it. The
// file's access control list is handed to `keep_acl` while it is open.
template <typename KeepAcl>
bool CanReplace(const wchar_t* target, KeepAcl keep_acl) {
    HANDLE file = ::CreateFileW(target, DELETE | READ_CONTROL,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool disk_file = ::GetFileType(file) == FILE_TYPE_DISK;
    if (disk_file) keep_acl(file);
    ::CloseHandle(file);
    return disk_file;
}

}  // namespace

AtomicFile::TempKind AtomicFile::SetTempKind(TempKind kind) { return temp_kind.exchange(kind); }

AtomicFile::~AtomicFile() { Discard(); }

AtomicFile::Status AtomicFile::Open(const char* path) {
    if (handle_ != nullptr || Cp932PathToWide(path, target_) == 0) return Status::kCannotOpen;

    DWORD attributes = ::GetFileAttributesW(target_.data());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        if (!FollowLink(target_)) return Status::kCannotOpen;
        attributes = ::GetFileAttributesW(target_.data());
    }
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (!replacing) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return Status::kCannotOpen;
        }
    }
    // Moving over a folder fails anyway, and a read-only file stays
    // protected, as it would be if it were opened for writing.
    if (replacing && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return Status::kCannotOpen;
    }

    // The access control list is kept as the system hands it out; it is
    // applied to the new file once that exists (best effort).
    PSECURITY_DESCRIPTOR security = nullptr;
    PACL acl = nullptr;
    if (replacing && !CanReplace(target_.data(), [&](HANDLE old_file) {
            if (::GetSecurityInfo(old_file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                  nullptr, &acl, nullptr, &security) != ERROR_SUCCESS) {
                security = nullptr;
                acl = nullptr;
            }
        })) {
        return Status::kCannotOpen;
    }

    dir_length_ = DirectoryLength(target_.data());
    const DWORD kept = replacing ? attributes & kKeptAttributes : 0;
    const bool opened = OpenNamed(kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
    if (opened && security != nullptr) {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        ::GetSecurityDescriptorControl(security, &control, &revision);
        const SECURITY_INFORMATION inheritance = (control & SE_DACL_PROTECTED) != 0
                                                     ? PROTECTED_DACL_SECURITY_INFORMATION
                                                     : UNPROTECTED_DACL_SECURITY_INFORMATION;
        ::SetSecurityInfo(AsHandle(handle_), SE_FILE_OBJECT,
                          DACL_SECURITY_INFORMATION | inheritance, nullptr, nullptr, acl, nullptr);
    }
    if (security != nullptr) ::LocalFree(security);
    if (!opened) return Status::kCannotOpen;

    const std::wstring_view target(target_.data());
    RemoveLeftovers(target.substr(0, dir_length_), target.substr(dir_length_));
    return Status::kOk;
}

bool AtomicFile::OpenNamed(unsigned long attributes) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        if (!FormatTempName(name_counter++)) return false;
        // CREATE_NEW: never open a file that someone else placed under that
        // name. WRITE_DAC lets the old file's access control list be applied.
        HANDLE file = ::CreateFileW(temp_.data(), GENERIC_WRITE | WRITE_DAC, 0, nullptr, CREATE_NEW,
                                    attributes, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = file;
            temp_exists_ = true;
            return true;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

bool AtomicFile::FormatTempName(unsigned counter) {
    const std::wstring_view target(target_.data());
    std::size_t at = 0;
    return Put(temp_, at, target.substr(0, dir_length_)) && Put(temp_, at, L".") &&
           Put(temp_, at, target.substr(dir_length_)) && Put(temp_, at, L".") &&
           PutNumber(temp_, at, ::GetCurrentProcessId()) && Put(temp_, at, L"-") &&
           PutNumber(temp_, at, counter) && Put(temp_, at, kTempEnd);
}

void AtomicFile::Write(std::string_view bytes) {
    while (!bytes.empty() && handle_ != nullptr && !failed_) {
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
        DWORD written = 0;
        if (!::WriteFile(AsHandle(handle_), buffer_.data() + done,
                         static_cast<DWORD>(buffered_ - done), &written, nullptr) ||
            written == 0) {
            failed_ = true;
            return false;
        }
        done += written;
    }
    buffered_ = 0;
    return true;
}

AtomicFile::Status AtomicFile::Commit(ReplaceCheck* check) {
    if (handle_ == nullptr) return Status::kCannotWrite;
    bool ok = !failed_ && FlushBuffer() && ::FlushFileBuffers(AsHandle(handle_));
    ok = ::CloseHandle(AsHandle(handle_)) && ok;
    handle_ = nullptr;
    // Asked as late as possible: only the move is left after it.
    if (ok && check != nullptr && !check->MayReplace()) {
        Discard();
        return Status::kNotReplaced;
    }
    // One rename that replaces the target: the folder then shows either the
    // old file or the new one, never neither. WRITE_THROUGH returns only once
    // the rename is on disk.
    if (ok && ::MoveFileExW(temp_.data(), target_.data(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        temp_exists_ = false;
        return Status::kOk;
    }
    Discard();
    return Status::kCannotWrite;
}

void AtomicFile::Discard() {
    if (handle_ != nullptr) {
        ::CloseHandle(AsHandle(handle_));
        handle_ = nullptr;
    }
    if (temp_exists_) {
        ::DeleteFileW(temp_.data());
        temp_exists_ = false;
    }
}

}  // namespace sorvane::settings
