// A settings file's bytes as they were at one moment, read whole, and the
// loading of a store from them. Another program (the game) writes the same
// file: the window keeps the bytes it last read or wrote and compares them
// with the file's bytes now, never its time stamp or size, which can stay
// the same when a counter goes from 41 to 42.
#pragma once

#include <string>

#include "settings/COrunInf.h"

namespace sorvane::settings {

struct FileSnapshot {
    enum class State {
        kRead,        // read to its end
        kAbsent,      // no file (nothing at the end of its links)
        kCannotOpen,  // there is something that cannot be opened (see
                      // OpenForReading in SafePath.h)
        kReadError,   // reading failed part-way
    };
    State state = State::kAbsent;
    /// Every byte for kRead, those before the failure for kReadError, none
    /// otherwise.
    std::string bytes;

    friend bool operator==(const FileSnapshot&, const FileSnapshot&) = default;
};

/// Reads the file at `path` whole, with links and special files handled as
/// OpenForReading does (never blocks on a FIFO or device).
FileSnapshot ReadSnapshot(const char* path);

/// Loads `inf` from `snapshot` as COrunInf::Load would have loaded it from
/// the file at `path` at that moment: for kAbsent and kCannotOpen false, with
/// LastMessage "cannot open" and the store unchanged; otherwise true, with
/// the store cleared and filled (LastMessage "cannot parse" at a rejected
/// line, or "cannot read" after the bytes of a kReadError). Allocates nothing.
bool LoadSnapshot(COrunInf& inf, const FileSnapshot& snapshot, const char* path);

}  // namespace sorvane::settings
