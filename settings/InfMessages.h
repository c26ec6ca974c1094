// The failure texts of the settings file store and their formatting into the
// store's fixed 256-byte LastMessage field.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace sorvane::settings {

/// The store's failure texts. The first seven keep the numbers the game's own
/// store uses; the last two report writes that the fixed table cannot take.
enum class InfMessage {
    kCannotOpen = 0,    // path
    kCannotRead = 1,    // path
    kCannotWrite = 2,   // path
    kCannotParse = 3,   // path, line number, line text
    kItemNotFound = 4,  // key
    kNotANumber = 5,    // key
    kTextTooLong = 6,   // none
    kTableFull = 7,     // key
    kNoKey = 8,         // none
};

/// Converts the texts to CP932 once per process. The store calls it at
/// construction so that formatting a message later never allocates.
void PrepareInfMessages();

/// Writes message `id` into `out` as NUL-terminated CP932 text: each "%s" or
/// "%d" of the text takes the next of `args` (numbers are passed as text).
/// A message longer than 255 bytes is cut after the last whole CP932
/// character that fits.
void FormatInfMessage(std::span<char, 256> out, InfMessage id,
                      std::initializer_list<std::string_view> args = {});

/// Length of the longest prefix of `text` that has at most `limit` bytes and
/// does not split a double-byte CP932 character. Bytes are classified by the
/// CP932 lead-byte ranges only; a lead byte at the very end counts as a whole
/// (if broken) character of two bytes.
std::size_t Cp932PrefixLength(std::string_view text, std::size_t limit);

}  // namespace sorvane::settings
