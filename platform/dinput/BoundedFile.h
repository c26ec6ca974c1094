// Reading the small files of other programs (Steam's, Wine's) that decide how
// the game sees its joypads: read-only, never waited on, bounded in size.
#pragma once

#include <cstddef>
#include <string>

/// Reads the regular file `path` whole into `out` when it holds at most
/// `max_bytes` bytes. False (and `out` empty) when it is missing, not a
/// regular file (a FIFO is not waited on), larger, unreadable, or changed
/// its size while it was read. Never writes anything.
bool ReadBoundedFile(const std::string& path, std::size_t max_bytes, std::string& out);

/// Whether `path` is a folder (links followed).
bool IsFolder(const std::string& path);

/// The physical path of `path` (links resolved), or an empty string when it
/// does not exist.
std::string PhysicalPath(const std::string& path);
