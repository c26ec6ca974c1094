// Splits the bytes of a settings file into the pieces the store parses, by
// the text-mode rules the game's files were written with: carriage returns are
// dropped wherever they stand, a 0x1A byte ends the file, and a piece ends
// after a line feed or when it has 254 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace sorvane::settings {

class InfPieceReader {
public:
    /// Longest piece in bytes, counted after carriage returns are dropped.
    static constexpr std::size_t kMaxPiece = 254;

    /// Where the bytes come from.
    class Source {
    public:
        /// Fills the front of `buffer`; returns the number of bytes read,
        /// 0 at the end of the data, or a negative number on a read error.
        virtual std::ptrdiff_t Read(std::span<char> buffer) = 0;

    protected:
        ~Source() = default;
    };

    enum class Status {
        kPiece,  // Piece() holds the next piece
        kEnd,    // no more pieces
        kError,  // the source failed; an unfinished piece is dropped
    };

    explicit InfPieceReader(Source& source) : source_(source) {}
    InfPieceReader(const InfPieceReader&) = delete;
    InfPieceReader& operator=(const InfPieceReader&) = delete;

    /// Reads the next piece. After kEnd or kError every later call gives the
    /// same status again.
    Status Next();

    /// The piece found by the last kPiece, NUL-terminated. It may hold NUL
    /// bytes of its own; a C-string reader sees only the text before them.
    const char* Piece() const { return piece_.data(); }
    /// Length of that piece, NUL bytes within it included.
    std::size_t PieceLength() const { return piece_length_; }

private:
    Source& source_;
    Status final_status_ = Status::kPiece;  // kPiece while the source is open
    std::array<char, 4096> buffer_;
    std::size_t buffer_pos_ = 0;
    std::size_t buffer_end_ = 0;
    std::array<char, kMaxPiece + 1> piece_{};
    std::size_t piece_length_ = 0;
};

}  // namespace sorvane::settings
