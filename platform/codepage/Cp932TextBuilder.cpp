// A CP932 text in a fixed buffer.
#include "platform/codepage/Cp932TextBuilder.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/codepage/Cp932Text.h"

namespace sorvane::codepage {

Cp932TextBuilder::Cp932TextBuilder(std::span<char> buffer) : buffer_(buffer) { buffer_[0] = '\0'; }

void Cp932TextBuilder::Append(std::string_view text) {
    const std::size_t room = buffer_.size() - 1 - length_;
    const std::size_t taken = text.size() < room ? text.size() : room;
    std::memcpy(buffer_.data() + length_, text.data(), taken);
    length_ += taken;
    buffer_[length_] = '\0';
}

void Cp932TextBuilder::AppendFormat(const char* format, ...) {
    const std::size_t room = buffer_.size() - length_;
    va_list values;
    va_start(values, format);
    const int wanted = std::vsnprintf(buffer_.data() + length_, room, format, values);
    va_end(values);
    if (wanted < 0) {  // encoding error: keep what was there before
        buffer_[length_] = '\0';
        return;
    }
    length_ = static_cast<std::size_t>(wanted) >= room ? buffer_.size() - 1
                                                       : length_ + static_cast<std::size_t>(wanted);
}

std::size_t Cp932TextBuilder::Finish() {
    // Only a full buffer can have lost the trail byte of its last character.
    // CP932 cannot be read backwards, so the characters are walked from the start.
    if (length_ == buffer_.size() - 1) {
        length_ = Cp932PrefixLength({buffer_.data(), length_}, length_);
        buffer_[length_] = '\0';
    }
    return length_;
}

}  // namespace sorvane::codepage
