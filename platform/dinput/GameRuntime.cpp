// Finding the game's runtime: Steam's files, else the Wine prefix rules.
#include "platform/dinput/GameRuntime.h"

#include "platform/dinput/BoundedFile.h"
#include "platform/dinput/SteamApp.h"

namespace {

// A prefix's version file is one short line.
constexpr std::size_t kMaxVersionFileBytes = 4096;

}  // namespace

std::string LaunchOptionValue(const std::string& options, const std::string& name) {
    // Only the words before %command% set the game's environment: Steam
    // hands those after it, and all of them when it is missing, to the game
    // as arguments. As in a shell, the last of several assignments counts.
    std::string value;
    std::size_t at = 0;
    while (at < options.size()) {
        while (at < options.size() && (options[at] == ' ' || options[at] == '\t')) ++at;
        // One word, quotes keeping blanks inside it.
        std::string word;
        char quote = 0;
        for (; at < options.size(); ++at) {
            const char c = options[at];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
                else
                    word += c;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == ' ' || c == '\t') {
                break;
            } else {
                word += c;
            }
        }
        if (word == "%command%") return value;
        if (word.size() > name.size() && word.compare(0, name.size(), name) == 0 &&
            word[name.size()] == '=')
            value = word.substr(name.size() + 1);
    }
    return std::string();
}

GameRuntime FindGameRuntime(const std::vector<std::string>& game_paths, const char* wineprefix,
                            const char* home) {
    GameRuntime runtime;
    const std::optional<SteamApp> app =
        FindSteamApp(game_paths, FindSteamRoots(home != nullptr ? home : ""));
    if (app) {
        runtime.kind = RuntimeKind::Proton;
        runtime.steam_app = app->appid;
        runtime.shortcut = app->shortcut;
        runtime.steam_input_ps = app->steam_input_ps;
        runtime.proton_enable_hidraw =
            LaunchOptionValue(app->launch_options, "PROTON_ENABLE_HIDRAW");
        runtime.proton_disable_hidraw =
            LaunchOptionValue(app->launch_options, "PROTON_DISABLE_HIDRAW");
        if (!app->compat_data.empty()) {
            std::string version;
            if (ReadBoundedFile(app->compat_data + "/version", kMaxVersionFileBytes, version))
                runtime.version = ParseProtonVersion(version);
            const std::string pfx = app->compat_data + "/pfx";
            if (IsFolder(pfx) && OwnedByUser(pfx)) runtime.prefix = {pfx, PrefixSource::Steam};
        }
    } else {
        runtime.prefix = FindWinePrefix(game_paths, wineprefix, home);
    }
    runtime.bus = PrefixWinebusOptions(runtime.prefix.path);
    return runtime;
}

GameRuntime ApplyRuntimeChoice(GameRuntime found, RuntimeChoice choice) {
    const bool was_proton = found.kind == RuntimeKind::Proton;
    switch (choice) {
        case RuntimeChoice::Detected:
            return found;
        case RuntimeChoice::WineUpTo9_0:
        case RuntimeChoice::Wine9_1To10_8:
        case RuntimeChoice::Wine10_9AndNewer:
            found.kind = RuntimeKind::Wine;
            found.steam_input_ps = false;
            found.version = choice == RuntimeChoice::WineUpTo9_0 ? std::optional(WineVersion{9, 0})
                            : choice == RuntimeChoice::Wine9_1To10_8
                                ? std::optional(WineVersion{10, 8})
                                : std::nullopt;
            return found;
        case RuntimeChoice::ProtonSteamInput:
        case RuntimeChoice::ProtonNoSteamInput:
            found.kind = RuntimeKind::Proton;
            found.steam_input_ps = choice == RuntimeChoice::ProtonSteamInput;
            if (!was_proton) found.version = WineVersion{10, 0};
            return found;
    }
    return found;
}
