// The runtime that runs the game in the current folder, as far as it decides
// how the game sees its pads: Wine (which version, which prefix, the
// prefix's joystick options) or Steam's Proton (its version, the app's
// prefix, Steam Input, the hidraw lists of the launch options).
//
// Found on the joypads' thread when they are set up (SdlDirectInput.h):
// Steam's files first (SteamApp.h), else the prefix rules of WinePrefix.h.
// Wine's version is not part of the look-up: it takes a Wine start to ask
// (WineVersion.h), so the caller asks for it only when a pad needs it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dinput/WinePrefix.h"
#include "platform/dinput/WineVersion.h"
#include "platform/dinput/WinebusOptions.h"

enum class RuntimeKind { Wine, Proton };

struct GameRuntime {
    RuntimeKind kind = RuntimeKind::Wine;
    /// Wine's version, or the one Proton is built on; nothing when not known
    /// (the pads are then numbered as the newest Wine shows them).
    std::optional<WineVersion> version;
    /// Proton: whether Steam Input takes a PlayStation pad, which the game
    /// then sees as Steam's own gamepad of ten buttons.
    bool steam_input_ps = false;
    /// Proton: the PROTON_ENABLE_HIDRAW / PROTON_DISABLE_HIDRAW values of
    /// the app's launch options ("" when not given).
    std::string proton_enable_hidraw;
    std::string proton_disable_hidraw;
    /// Proton: the Steam app, and whether it is a non-Steam shortcut.
    std::uint32_t steam_app = 0;
    bool shortcut = false;
    FoundPrefix prefix;
    WinebusOptions bus;

    friend bool operator==(const GameRuntime&, const GameRuntime&) = default;
};

/// The runtime of the game reached by `game_paths` (CurrentFolderPaths()),
/// with the variables WINEPREFIX and HOME (null when unset). A Steam app's
/// prefix is its compatdata's pfx (when it exists and is the user's); its
/// version is the one the prefix's version file names. The prefix's
/// system.reg is read for its options (PrefixWinebusOptions). Never fails:
/// whatever cannot be read leaves Wine's defaults. Never writes anything.
GameRuntime FindGameRuntime(const std::vector<std::string>& game_paths, const char* wineprefix,
                            const char* home);

/// The value of `name`=value among the words of Steam launch options
/// `options` before %command% ("PROTON_ENABLE_HIDRAW=0x054C/0x0CE6
/// %command%"), the last one when several; "" when not given there (words
/// after %command%, or without it, are the game's arguments). Quotes around
/// a word or its value are dropped.
std::string LaunchOptionValue(const std::string& options, const std::string& name);

/// The player's word on the runtime, where the look-up guesses wrong: kept
/// per game folder by the window and applied over what was found.
enum class RuntimeChoice {
    Detected,            // what FindGameRuntime found
    WineUpTo9_0,         // Wine 9.0 and older: every pad through SDL
    Wine9_1To10_8,       // PlayStation pads through hidraw, axis-less joysticks hidden
    Wine10_9AndNewer,    // PlayStation pads through hidraw
    ProtonSteamInput,    // Steam's gamepad for PlayStation pads
    ProtonNoSteamInput,  // PlayStation pads through hidraw
};
inline constexpr int kRuntimeChoices = 6;

/// `found` with `choice` applied: its prefix and the prefix's options stay,
/// the kind, version and Steam Input follow the choice (a chosen Proton keeps
/// the version found for Proton, else counts as Proton 10; a chosen Wine 10.9
/// and newer counts as the newest). Detected changes nothing.
GameRuntime ApplyRuntimeChoice(GameRuntime found, RuntimeChoice choice);
