// Which Wine prefix the game in the current folder runs in, when no Steam
// library says (SteamApp.h). Wine keeps its settings there, among them those
// of its joystick bus driver (WinebusOptions.h).
//
// Looked for in this order, each found prefix adopted only when it belongs to
// the user who runs the tool, as Wine refuses any other:
// 1. the nearest folder at or above the game folder that holds both a
//    drive_c folder and a system.reg file, on the path as the player gave it
//    and then on its physical path (a game reached through a link into a
//    prefix, or one inside a prefix reached through a link);
// 2. a known prefix ($WINEPREFIX, then ~/.wine) one of whose drives
//    (dosdevices/<letter>:, other than the one for /) leads to the game
//    folder or above it;
// 3. $WINEPREFIX when set and not empty, else ~/.wine.
#pragma once

#include <string>
#include <vector>

enum class PrefixSource {
    None,        // no prefix: Wine's defaults
    GameFolder,  // at or above the game folder
    Drive,       // a known prefix's drive leads to the game folder
    Variable,    // $WINEPREFIX
    Home,        // ~/.wine
    Steam,       // the compatdata of the game's Steam app (SteamApp.h)
};

struct FoundPrefix {
    std::string path;  // empty for PrefixSource::None
    PrefixSource source = PrefixSource::None;
    friend bool operator==(const FoundPrefix&, const FoundPrefix&) = default;
};

/// The prefix of the game whose folder is reached by the absolute paths
/// `game_paths` (the path as given first, then the physical one), by the
/// rules of the file comment; `wineprefix` and `home` are the variables (null
/// when unset). A folder counts as the user's when the effective user owns
/// it. Never fails; reads no file but folder entries and links.
FoundPrefix FindWinePrefix(const std::vector<std::string>& game_paths, const char* wineprefix,
                           const char* home);

/// The paths of the current folder: the one the PWD variable names when it
/// is absolute and leads to the same folder, then the physical one (once
/// when they are the same). Empty when the current folder cannot be told.
std::vector<std::string> CurrentFolderPaths();

/// Whether `folder` belongs to the effective user (and exists).
bool OwnedByUser(const std::string& folder);
