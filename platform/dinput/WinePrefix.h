// The player's Wine prefix and the one option of it that changes how the
// game numbers its pads: "Map Controllers" of Wine's joystick bus driver,
// which with dword 0 turns the game-controller path off (WinePadShape.h).
//
// The prefix is read, never written: its system.reg is read as bytes, and a
// file that is missing, unreadable, not a regular file, huge or malformed
// leaves Wine's default (the game-controller path on).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// A system.reg larger than this is not read (Wine's defaults then hold).
inline constexpr std::size_t kMaxRegistryBytes = 32u << 20;

/// The registry is read through one buffer of this size, whatever its size
/// (a prefix's system.reg is 1.5 MB and more): a longer line is read in
/// pieces, as the same line.
inline constexpr std::size_t kRegistryReadBytes = 64u << 10;

/// The prefix the game in `game_folder` runs in: the nearest ancestor of
/// `game_folder` (itself included) that holds both a `drive_c` folder and a
/// `system.reg` file; else `wineprefix` (the WINEPREFIX variable) when set
/// and not empty; else `home`/.wine when `home` is set and not empty; else
/// an empty string (no prefix: Wine's defaults). `game_folder` should be
/// absolute; a relative one is searched only as far as it goes. Never fails.
std::string FindWinePrefix(const std::string& game_folder, const char* wineprefix,
                           const char* home);

/// Whether Wine maps game controllers by the registry text `system_reg`
/// (the bytes of a prefix's system.reg): false only when the text is a Wine
/// registry file whose key [System\\CurrentControlSet\\Services\\winebus]
/// holds "Map Controllers"=dword:00000000 (names compared without regard to
/// case; the last such value counts). Any other text, value or value type
/// answers true, Wine's default.
bool RegistryMapsControllers(std::string_view system_reg);

/// RegistryMapsControllers for `prefix`/system.reg; true (the default) for
/// an empty prefix and for a file that cannot be read whole within
/// kMaxRegistryBytes or is not a regular file. Opens the file read-only and
/// never waits on it.
bool PrefixMapsControllers(const std::string& prefix);

/// PrefixMapsControllers for the prefix of the current directory (the game
/// folder), with the WINEPREFIX and HOME of the environment.
bool WineMapsControllersHere();
