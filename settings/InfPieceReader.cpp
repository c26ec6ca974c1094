// Text-mode piece splitting of settings files.
#include "settings/InfPieceReader.h"

namespace sorvane::settings {

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfFile = '\x1A';  // ends a text-mode file, whatever follows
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
        char c = buffer_[buffer_pos_++];
        if (c == kCarriageReturn) continue;
        if (c == kEndOfFile) {
            final_status_ = Status::kEnd;
            break;
        }
        piece_[length++] = c;
        if (c == '\n' || length == kMaxPiece) break;
    }
    if (length == 0) return final_status_;
    piece_[length] = '\0';
    piece_length_ = length;
    return Status::kPiece;
}

}  // namespace sorvane::settings
