// Whether the game folder belongs to a Steam game, and which: Steam runs such
// a game under Proton in a prefix of its own (steamapps/compatdata/<appid>/pfx),
// away from the game's folder, and its launch options and Steam Input setting
// decide how the game sees a PlayStation pad.
//
// Everything is read from Steam's files under the player's Steam folders,
// bounded in size and count, and never written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A Steam file larger than this is not read (localconfig.vdf of a large
/// library is a few MB).
inline constexpr std::size_t kMaxSteamFileBytes = 16u << 20;
/// At most this many app manifests of one library are read when looking
/// for the game's.
inline constexpr std::size_t kMaxAppManifests = 20000;

struct SteamApp {
    /// The Steam folder whose config/ and userdata/ hold the app's settings;
    /// empty when no Steam folder lists the game's library.
    std::string root;
    /// The folder of the app's compatdata (its prefix is pfx/ inside, its
    /// Proton version in the file version); empty when none exists yet.
    std::string compat_data;
    /// The app's id; a shortcut's is its appid field, or for one written
    /// without it the id Steam derives (CRC-32 of the stored Exe and AppName,
    /// top bit set).
    std::uint32_t appid = 0;
    /// A game added to Steam by hand (a non-Steam shortcut).
    bool shortcut = false;
    /// The launch options the player gave the app ("" when none); a
    /// shortcut's are its own field in shortcuts.vdf.
    std::string launch_options;
    /// Whether Steam Input takes a PlayStation pad for this app, by the
    /// player's settings in localconfig.vdf: the app's own (apps/<appid>/
    /// UseSteamControllerConfig: "0" off, "2" on, else Steam's default) and,
    /// for the default, the account's PlayStation setting
    /// (SteamController_PSSupport: 0 off, 1 "in games without PlayStation
    /// support", 2 on; 1 when absent). A game's own PlayStation support is
    /// Steam's store data, not the player's files: it counts as absent, as it
    /// is for most games, so by default Steam Input is on. A shortcut's
    /// settings are those of the account that has it, under its id in signed
    /// or unsigned form.
    bool steam_input_ps = true;
};

/// The Steam folders of a player whose home is `home`, in the order Steam's
/// own folder, its Flatpak's, its Snap's: each existing one once (by its
/// physical path). Empty for an empty `home`.
std::vector<std::string> FindSteamRoots(const std::string& home);

/// The Steam app whose install folder (steamapps/common/<installdir> with an
/// appmanifest naming it) is one of `game_paths` or an ancestor of one, else
/// the non-Steam shortcut of a root whose start folder or program lies in one
/// of `game_paths`; nothing when neither is found. `game_paths` are absolute
/// (the path the player gave and its physical one). Unreadable, oversized or
/// malformed Steam files count as absent.
std::optional<SteamApp> FindSteamApp(const std::vector<std::string>& game_paths,
                                     const std::vector<std::string>& roots);
