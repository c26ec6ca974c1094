// Finding the Steam app of a game folder from Steam's own files.
#include "platform/dinput/SteamApp.h"

#include <dirent.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

#include "platform/dinput/BoundedFile.h"
#include "platform/dinput/SteamKeyValues.h"

namespace {

// An app manifest is a few hundred bytes.
constexpr std::size_t kMaxManifestBytes = 1u << 20;
// Steam keeps one folder per account under userdata/.
constexpr std::size_t kMaxSteamUsers = 64;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Parent(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return {};
    return slash == 0 ? std::string_view("/") : path.substr(0, slash);
}

// Whether `path` is `folder` or lies inside it.
bool Within(std::string_view path, std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (folder.empty() || path.size() < folder.size() || path.substr(0, folder.size()) != folder)
        return false;
    return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::uint32_t> ParseAppId(std::string_view text) {
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

// Calls `each(name)` for the entries of `folder` (not . and ..), at most
// `limit` of them.
template <typename Each>
void ForEachEntry(const std::string& folder, std::size_t limit, Each each) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) return;
    std::size_t seen = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (++seen > limit) return;
        each(name);
    }
}

// The steamapps folder of a library: Steam itself matches the name without
// regard to case.
std::string SteamAppsOf(const std::string& library) {
    std::string found = library + "/steamapps";
    if (IsFolder(found)) return found;
    ForEachEntry(library, 4096, [&](std::string_view name) {
        if (SameText(name, "steamapps") && IsFolder(library + '/' + std::string(name)))
            found = library + '/' + std::string(name);
    });
    return found;
}

// The libraries of a Steam root: the root itself and those of its
// libraryfolders.vdf (in steamapps/, older clients in config/), each once by
// its physical path.
std::vector<std::string> LibrariesOf(const std::string& root) {
    std::vector<std::string> libraries{root};
    auto add = [&libraries](std::string_view path) {
        const std::string physical = PhysicalPath(std::string(path));
        if (!physical.empty() &&
            std::find(libraries.begin(), libraries.end(), physical) == libraries.end())
            libraries.push_back(physical);
    };
    for (const char* where : {"/steamapps/libraryfolders.vdf", "/config/libraryfolders.vdf"}) {
        std::string text;
        if (!ReadBoundedFile(root + where, kMaxSteamFileBytes, text)) continue;
        ReadTextKeyValues(text, [&add](KeyPath path, std::string_view value) {
            // Old clients: "1" "/path"; new ones: "1" { "path" "/path" ... }.
            if ((path.size() == 2 && IsDigits(path[1])) ||
                (path.size() == 3 && IsDigits(path[1]) && SameText(path[2], "path")))
                add(value);
            return true;
        });
    }
    return libraries;
}

// The app id of the manifest in `steamapps` whose installdir is `dir`.
std::optional<std::uint32_t> AppOfInstallDir(const std::string& steamapps, std::string_view dir) {
    std::optional<std::uint32_t> found;
    std::string text;
    ForEachEntry(steamapps, kMaxAppManifests + 4096, [&](std::string_view name) {
        constexpr std::string_view kHead = "appmanifest_", kTail = ".acf";
        if (found || name.size() <= kHead.size() + kTail.size() ||
            name.substr(0, kHead.size()) != kHead ||
            name.substr(name.size() - kTail.size()) != kTail)
            return;
        const std::optional<std::uint32_t> id =
            ParseAppId(name.substr(kHead.size(), name.size() - kHead.size() - kTail.size()));
        if (!id || !ReadBoundedFile(steamapps + '/' + std::string(name), kMaxManifestBytes, text))
            return;
        if (text.find(dir) == std::string::npos) return;  // most manifests: not this game
        ReadTextKeyValues(text, [&](KeyPath path, std::string_view value) {
            if (KeyPathIs(path, {"AppState", "installdir"}) && value == dir) found = id;
            return !found;
        });
    });
    return found;
}

// The account folders of a root (userdata/<id>/config), at most kMaxSteamUsers.
std::vector<std::string> UserConfigFolders(const std::string& root) {
    std::vector<std::string> folders;
    ForEachEntry(root + "/userdata", kMaxSteamUsers, [&](std::string_view name) {
        if (IsDigits(name) && name != "0")
            folders.push_back(root + "/userdata/" + std::string(name) + "/config");
    });
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::string Unquoted(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

// The player's settings of a Steam app in localconfig.vdf: whether Steam
// Input takes a PlayStation pad and, unless `launch_options` is false, its
// launch options. `ids` are the names the app's settings may be kept under.
// The first account of `configs` that has settings for the app wins; when
// none has, the app runs with Steam's defaults, and the first account's
// PlayStation setting decides.
void ReadAppSettings(const std::vector<std::string>& configs, const std::vector<std::string>& ids,
                     bool launch_options, SteamApp& app) {
    auto is_app = [&ids](std::string_view key) {
        return std::find(ids.begin(), ids.end(), key) != ids.end();
    };
    std::string text;
    std::optional<std::string> first_ps_support;
    for (const std::string& config : configs) {
        if (!ReadBoundedFile(config + "/localconfig.vdf", kMaxSteamFileBytes, text)) continue;
        bool any = false;
        std::string per_app = "1", ps_support = "1";
        ReadTextKeyValues(text, [&](KeyPath path, std::string_view value) {
            if (KeyPathIs(path, {"UserLocalConfigStore", "SteamController_PSSupport"})) {
                ps_support = value;
            } else if (KeyPathIs(path, {"UserLocalConfigStore", "apps", "*",
                                        "UseSteamControllerConfig"}) &&
                       is_app(path[2])) {
                per_app = value;
                any = true;
            } else if (launch_options &&
                       KeyPathIs(path, {"UserLocalConfigStore", "Software", "Valve", "Steam",
                                        "apps", "*", "LaunchOptions"}) &&
                       is_app(path[5])) {
                app.launch_options = std::string(value);
                any = true;
            }
            return true;
        });
        if (!first_ps_support) first_ps_support = ps_support;
        if (!any) continue;
        app.steam_input_ps = per_app == "2" || (per_app != "0" && ps_support != "0");
        return;
    }
    if (first_ps_support) app.steam_input_ps = *first_ps_support != "0";
}

// The compatdata folder of `appid`: beside the game's library first, then
// in the root's libraries.
std::string CompatDataOf(std::uint32_t appid, const std::vector<std::string>& libraries) {
    for (const std::string& library : libraries) {
        const std::string folder = SteamAppsOf(library) + "/compatdata/" + std::to_string(appid);
        if (IsFolder(folder)) return folder;
    }
    return std::string();
}

std::optional<SteamApp> FindInstalledApp(const std::vector<std::string>& game_paths,
                                         const std::vector<std::string>& roots) {
    for (const std::string& game : game_paths) {
        // Walk up to a folder .../steamapps/common/<installdir>.
        for (std::string_view folder = game; !folder.empty() && folder != "/";
             folder = Parent(folder)) {
            const std::string_view common = Parent(folder);
            const std::string_view steamapps = Parent(common);
            if (!SameText(BaseName(common), "common") ||
                !SameText(BaseName(steamapps), "steamapps"))
                continue;
            const std::optional<std::uint32_t> appid =
                AppOfInstallDir(std::string(steamapps), BaseName(folder));
            if (!appid) continue;
            SteamApp app;
            app.appid = *appid;
            const std::string library = PhysicalPath(std::string(Parent(steamapps)));
            std::vector<std::string> libraries{library};
            for (const std::string& root : roots) {
                std::vector<std::string> of_root = LibrariesOf(root);
                if (std::find(of_root.begin(), of_root.end(), library) == of_root.end()) continue;
                app.root = root;
                libraries.insert(libraries.end(), of_root.begin(), of_root.end());
                break;
            }
            app.compat_data = CompatDataOf(app.appid, libraries);
            if (!app.root.empty())
                ReadAppSettings(UserConfigFolders(app.root), {std::to_string(app.appid)}, true,
                                app);
            return app;
        }
    }
    return std::nullopt;
}

// A shortcut entry of shortcuts.vdf as it is read: Exe as stored (Steam
// keeps it quoted), the others unquoted.
struct Shortcut {
    std::optional<std::uint32_t> appid;
    std::string exe, app_name, start_dir, launch_options;
};

// CRC-32 (IEEE 802.3, reflected), over a few hundred bytes at most.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0) {
    crc = ~crc;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The id of a shortcut: its appid field, else, for shortcuts older clients
// wrote without one, the id Steam derives from the stored Exe and AppName.
std::uint32_t ShortcutId(const Shortcut& s) {
    if (s.appid) return *s.appid;
    return Crc32(s.app_name, Crc32(s.exe)) | 0x80000000u;
}

std::optional<SteamApp> FindShortcut(const std::vector<std::string>& game_paths,
                                     const std::vector<std::string>& roots) {
    auto matches = [&game_paths](const Shortcut& s) {
        const std::string exe = Unquoted(s.exe);
        for (const std::string& game : game_paths) {
            if (!s.start_dir.empty() && Within(s.start_dir, game)) return true;
            if (!exe.empty() && Within(std::string(Parent(exe)), game)) return true;
        }
        return false;
    };
    for (const std::string& root : roots) {
        for (const std::string& config : UserConfigFolders(root)) {
            std::string bytes;
            if (!ReadBoundedFile(config + "/shortcuts.vdf", kMaxSteamFileBytes, bytes)) continue;
            std::optional<Shortcut> found;
            Shortcut current;
            std::string_view entry;  // the index key of the entry being read
            auto finish = [&]() {
                if (!found && !entry.empty() && matches(current)) found = current;
                current = Shortcut{};
            };
            ReadBinaryKeyValues(bytes, [&](KeyPath path, const BinaryLeaf& value) {
                if (path.size() != 3 || !SameText(path[0], "shortcuts")) return true;
                if (path[1] != entry) {
                    finish();
                    entry = path[1];
                }
                if (SameText(path[2], "appid") && value.is_number) current.appid = value.number;
                if (!value.is_number) {
                    if (SameText(path[2], "Exe")) current.exe = std::string(value.text);
                    if (SameText(path[2], "AppName")) current.app_name = std::string(value.text);
                    if (SameText(path[2], "StartDir")) current.start_dir = Unquoted(value.text);
                    if (SameText(path[2], "LaunchOptions"))
                        current.launch_options = std::string(value.text);
                }
                return !found;
            });
            finish();
            if (!found) continue;
            SteamApp app;
            app.root = root;
            app.appid = ShortcutId(*found);
            app.shortcut = true;
            app.launch_options = found->launch_options;
            app.compat_data = CompatDataOf(app.appid, LibrariesOf(root));
            // The account's settings of a shortcut are kept under its id as
            // a signed number by current clients; the unsigned form is read
            // too. Its launch options are its own field, read above.
            ReadAppSettings(
                {config},
                {std::to_string(app.appid), std::to_string(static_cast<std::int32_t>(app.appid))},
                false, app);
            return app;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> FindSteamRoots(const std::string& home) {
    std::vector<std::string> roots;
    if (home.empty()) return roots;
    for (const char* where :
         {"/.local/share/Steam", "/.steam/steam", "/.steam/root", "/.steam/debian-installation",
          "/.var/app/com.valvesoftware.Steam/.local/share/Steam",
          "/.var/app/com.valvesoftware.Steam/data/Steam",
          "/snap/steam/common/.local/share/Steam"}) {
        const std::string physical = PhysicalPath(home + where);
        if (physical.empty() || !IsFolder(physical) ||
            std::find(roots.begin(), roots.end(), physical) != roots.end())
            continue;
        roots.push_back(physical);
    }
    return roots;
}

std::optional<SteamApp> FindSteamApp(const std::vector<std::string>& game_paths,
                                     const std::vector<std::string>& roots) {
    if (std::optional<SteamApp> app = FindInstalledApp(game_paths, roots)) return app;
    return FindShortcut(game_paths, roots);
}
