// iconv-backed UTF-8 <-> CP932 conversion.
#include "platform/codepage/Codepage.h"

#include <iconv.h>

#include <cerrno>

namespace sorvane::codepage {
namespace {

// Converts all of `in`; on an invalid or unconvertible sequence returns
// nullopt, or (when lossy) emits U+FFFD for one byte and goes on.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in,
                                   std::size_t growth, bool lossy) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

    std::string out(in.size() * growth + 8, '\0');
    char* src = const_cast<char*>(in.data());  // iconv's signature is not const-correct
    std::size_t src_left = in.size();
    std::size_t used = 0;
    bool ok = true;
    while (src_left > 0) {
        char* dst = out.data() + used;
        std::size_t dst_left = out.size() - used;
        std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
        used = out.size() - dst_left;
        if (rc != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (lossy && (errno == EILSEQ || errno == EINVAL)) {
            static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
            if (out.size() - used < kReplacement.size()) out.resize(out.size() * 2);
            out.replace(used, kReplacement.size(), kReplacement);
            used += kReplacement.size();
            ++src;
            --src_left;
        } else {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(used);
    return out;
}

}  // namespace

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    // A character never takes more bytes in CP932 than in UTF-8.
    return Convert("CP932", "UTF-8", utf8, 1, false);
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    // Half-width katakana grow from one byte to three.
    return Convert("UTF-8", "CP932", cp932, 3, false);
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
    return Convert("UTF-8", "CP932", cp932, 3, true).value_or(std::string());
}

}  // namespace sorvane::codepage
