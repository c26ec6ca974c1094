// Facts about CP932 (Shift-JIS) byte strings that the settings store and the
// log writer share: which bytes open a double-byte character, where a text
// may be cut, and how the program's fixed texts become CP932 once.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane::codepage {

/// Whether `byte` opens a double-byte CP932 character (0x81-0x9F, 0xE0-0xFC).
/// The byte after it is its trail byte, whatever its value (0x40-0xFC, which
/// takes in ASCII letters and the backslash).
constexpr bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

/// Length of the longest prefix of `text` that has at most `limit` bytes and
/// does not split a double-byte CP932 character. Bytes are classified by the
/// lead-byte ranges only; a lead byte at the very end counts as a whole (if
/// broken) character of two bytes.
std::size_t Cp932PrefixLength(std::string_view text, std::size_t limit);

/// A fixed text of the program (UTF-8 in the source) as CP932, for tables
/// that are converted once and kept. Never fails: a text that cannot be
/// converted (the C library has no CP932 converter) is kept as UTF-8, since a
/// readable text in the wrong encoding serves better than none.
std::string FixedTextToCp932(std::string_view utf8);

/// Every text of `utf8` through FixedTextToCp932, in order.
template <std::size_t N>
std::array<std::string, N> FixedTextsToCp932(const std::array<std::string_view, N>& utf8) {
    std::array<std::string, N> cp932;
    for (std::size_t i = 0; i < N; ++i) cp932[i] = FixedTextToCp932(utf8[i]);
    return cp932;
}

}  // namespace sorvane::codepage
