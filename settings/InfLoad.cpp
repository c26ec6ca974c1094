// The reading loop shared by every way of loading a store.
#include "settings/InfLoad.h"

#include <charconv>

#include "settings/InfMessages.h"

namespace sorvane::settings {

// Feeds the reader's pieces to ParseLine one by one until the data ends, a read fails or a piece
// is rejected. Neither failure clears the store again, so what earlier pieces put there stays.
void LoadPieces(COrunInf& inf, InfPieceReader::Source& source, std::string_view path) {
    inf.Clear();
    InfPieceReader reader(source);
    for (long long line_number = 1;; ++line_number) {
        InfPieceReader::Status status = reader.Next();
        if (status == InfPieceReader::Status::kEnd) break;
        if (status == InfPieceReader::Status::kError) {
            FormatInfMessage(inf.LastMessage, InfMessage::kCannotRead, {path});
            break;
        }
        if (inf.ParseLine(reader.Piece()) == -1) {
            // A long long needs at most 20 characters, so to_chars cannot fail; it writes no NUL,
            // hence the end pointer.
            char number[24];
            char* end = std::to_chars(number, number + sizeof number, line_number).ptr;
            FormatInfMessage(inf.LastMessage, InfMessage::kCannotParse,
                             {path, std::string_view(number, end), reader.Piece()});
            break;
        }
    }
}

}  // namespace sorvane::settings
