// Builds a CP932 text in a fixed buffer, piece by piece, without allocating:
// what does not fit is dropped, and the text is never left ending in half a
// double-byte character.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace sorvane::codepage {

class Cp932TextBuilder {
public:
    /// Builds into `buffer`, which must hold at least one byte: the text
    /// starts empty and is kept zero-terminated, so it has at most
    /// buffer.size() - 1 bytes.
    explicit Cp932TextBuilder(std::span<char> buffer);

    /// Appends `text`; the bytes that do not fit are dropped.
    void Append(std::string_view text);

    /// Appends printf-style formatted text; what does not fit is dropped. An
    /// encoding error in the formatting appends nothing.
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    void
    AppendFormat(const char* format, ...);

    /// Ends the text: when it fills the buffer, it is cut after the last
    /// whole CP932 character (Cp932PrefixLength), so a character cut by the
    /// buffer's end is dropped whole. Returns the text's length in bytes.
    std::size_t Finish();

private:
    std::span<char> buffer_;
    std::size_t length_ = 0;
};

}  // namespace sorvane::codepage
