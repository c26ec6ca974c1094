// Conversion between UTF-8 (our source files and the window) and CP932 /
// Shift-JIS (the byte strings the settings store and the log records hold).
// Backed by the C library's iconv, or on Windows by the system's code page 932
// conversion (CodepageWindows.cpp); no table of our own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvane::codepage {

/// Converts UTF-8 text to CP932 bytes.
/// Returns the converted bytes (empty for empty input), or std::nullopt when
/// the input is not valid UTF-8, holds a character that CP932 cannot
/// represent, or iconv has no CP932 converter.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

/// Converts CP932 bytes to UTF-8 text.
/// Returns the converted text, or std::nullopt when the input is not valid
/// CP932 (for example a lead byte without its trail byte).
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);

/// Like Cp932ToUtf8, but never fails: each byte that cannot be decoded is
/// shown as U+FFFD, so that a damaged text can still be displayed.
std::string Cp932ToUtf8Lossy(std::string_view cp932);

}  // namespace sorvane::codepage
