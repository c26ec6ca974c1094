// UTF-8 <-> CP932 conversion on Windows, through the system's own code page
// 932 tables (MultiByteToWideChar / WideCharToMultiByte), by way of UTF-16.
#include <windows.h>

#include <climits>
#include <string>

#include "platform/codepage/Codepage.h"
#include "platform/codepage/Cp932Text.h"

namespace sorvane::codepage {
namespace {

constexpr UINT kCp932 = 932;

// Decodes all of `in` from `code_page` to UTF-16; nullopt on any byte
// sequence the code page does not define.
std::optional<std::wstring> ToWide(UINT code_page, std::string_view in) {
    if (in.empty()) return std::wstring();
    if (in.size() > INT_MAX) return std::nullopt;
    const int in_size = static_cast<int>(in.size());
    const int size =
        ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, in.data(), in_size, nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, in.data(), in_size, wide.data(),
                              size) != size) {
        return std::nullopt;
    }
    return wide;
}

// Encodes UTF-16 in `code_page`. For CP932 strictly: a character with no
// exact CP932 form is a failure, never a look-alike or a default character.
// UTF-8 takes neither flag (the system refuses them there) and is exact anyway.
std::optional<std::string> FromWide(UINT code_page, std::wstring_view wide) {
    if (wide.empty()) return std::string();
    if (wide.size() > INT_MAX) return std::nullopt;
    const int wide_size = static_cast<int>(wide.size());
    const bool strict = code_page == kCp932;
    const DWORD flags = strict ? WC_NO_BEST_FIT_CHARS : 0;
    BOOL used_default = FALSE;
    LPBOOL used_default_out = strict ? &used_default : nullptr;
    const int size = ::WideCharToMultiByte(code_page, flags, wide.data(), wide_size, nullptr, 0,
                                           nullptr, used_default_out);
    if (size <= 0 || used_default) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    if (::WideCharToMultiByte(code_page, flags, wide.data(), wide_size, out.data(), size, nullptr,
                              used_default_out) != size ||
        used_default) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    std::optional<std::wstring> wide = ToWide(CP_UTF8, utf8);
    if (!wide) return std::nullopt;
    return FromWide(kCp932, *wide);
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    std::optional<std::wstring> wide = ToWide(kCp932, cp932);
    if (!wide) return std::nullopt;
    return FromWide(CP_UTF8, *wide);
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
    // Character by character, so that one bad byte costs one U+FFFD and the
    // rest of the text survives: a lead byte and its trail byte are tried
    // together; when they do not decode, the lead byte alone is replaced and
    // decoding goes on with the byte after it.
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(cp932.size() * 3);
    while (!cp932.empty()) {
        const bool lead = IsCp932LeadByte(static_cast<unsigned char>(cp932[0]));
        const std::size_t width = lead && cp932.size() >= 2 ? 2 : 1;
        if (std::optional<std::string> one = Cp932ToUtf8(cp932.substr(0, width));
            one && !(lead && width == 1)) {
            out += *one;
            cp932.remove_prefix(width);
        } else {
            out += kReplacement;
            cp932.remove_prefix(1);
        }
    }
    return out;
}

}  // namespace sorvane::codepage
