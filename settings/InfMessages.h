// The failure texts of the settings file store and their formatting into the
// store's fixed 256-byte LastMessage field.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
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

/// A message taken apart again: its number and the texts that filled its
/// "%s" and "%d" places, in order (views into the message).
struct InfMessageParts {
    InfMessage id = InfMessage::kCannotOpen;
    std::array<std::string_view, 3> args{};
    std::size_t argCount = 0;
};

/// Finds which of the store's texts `cp932` (as FormatInfMessage wrote it)
/// is and what filled it in, so that a window can say the same in another
/// language. A text given last is taken whole, even when the message was cut
/// inside it; std::nullopt for any other text, and for a message cut before
/// its fixed text ended.
std::optional<InfMessageParts> SplitInfMessage(std::string_view cp932);

}  // namespace sorvane::settings
