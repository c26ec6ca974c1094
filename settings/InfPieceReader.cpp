// Text-mode piece splitting of settings files.
#include "settings/InfPieceReader.h"

#include <algorithm>
#include <cstring>

namespace sorvane::settings {

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfFile = '\x1A';  // ends a text-mode file, whatever follows

// The bytes that end a run of plain ones.
constexpr bool IsSpecial(char c) { return c == '\n' || c == kCarriageReturn || c == kEndOfFile; }
}  // namespace

InfPieceReader::Status InfPieceReader::Next() {
    std::size_t length = 0;
    while (final_status_ == Status::kPiece) {
        if (buffer_pos_ == buffer_end_) {
            std::ptrdiff_t n = source_.Read(buffer_);
            if (n < 0) {
                // A piece cut short by the error may hold a truncated value;
                // it is not handed on.
                final_status_ = Status::kError;
                return final_status_;
            }
            if (n == 0) {
                final_status_ = Status::kEnd;
                break;
            }
            buffer_pos_ = 0;
            buffer_end_ = static_cast<std::size_t>(n);
        }
        // Plain bytes are copied as one run: a byte at a time, every store
        // into the piece would make the compiler read this object's members
        // again (a char may alias them).
        const std::span<const char> rest(buffer_.data() + buffer_pos_,
                                         std::min(buffer_end_ - buffer_pos_, kMaxPiece - length));
        std::size_t run = 0;
        while (run < rest.size() && !IsSpecial(rest[run])) ++run;
        std::memcpy(piece_.data() + length, rest.data(), run);
        length += run;
        buffer_pos_ += run;
        if (length == kMaxPiece) break;
        if (run == rest.size()) continue;  // the buffer is used up
        const char c = buffer_[buffer_pos_++];
        if (c == kCarriageReturn) continue;
        if (c == kEndOfFile) {
            final_status_ = Status::kEnd;
            break;
        }
        piece_[length++] = c;  // the line feed ends the piece
        break;
    }
    if (length == 0) return final_status_;
    piece_[length] = '\0';
    piece_length_ = length;
    return Status::kPiece;
}

}  // namespace sorvane::settings
