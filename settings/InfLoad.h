// Reading pieces of settings text into a store, wherever the bytes come
// from: the one reading loop behind COrunInf::Load (a file) and the loading
// of bytes already read (SettingsSnapshot.h).
#pragma once

#include <string_view>

#include "settings/COrunInf.h"
#include "settings/InfPieceReader.h"

namespace sorvane::settings {

/// Clears `inf` and parses the pieces of `source` into it until the end of
/// the data, a read error (LastMessage: "cannot read" with `path`; a piece
/// cut short by the error is not taken) or a piece that ParseLine rejects
/// (LastMessage: "cannot parse" with `path`, the line number counted from 1
/// and the piece). Allocates nothing.
void LoadPieces(COrunInf& inf, InfPieceReader::Source& source, std::string_view path);

}  // namespace sorvane::settings
