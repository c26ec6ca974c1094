// Finding the Wine prefix of the game folder.
#include "platform/dinput/WinePrefix.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/dinput/BoundedFile.h"

namespace {

// A prefix has few drives; a folder of more entries is not one.
constexpr int kMaxDriveEntries = 64;

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HoldsPrefix(const std::string& folder) {
    const std::string base = folder == "/" ? std::string() : folder;
    return IsFolder(base + "/drive_c") && IsRegularFile(base + "/system.reg");
}

std::string ParentOf(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : folder.substr(0, slash);
}

// Whether `path` is `folder` or lies inside it (both physical).
bool Within(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string NearestPrefixAbove(const std::string& game) {
    for (std::string folder = game; !folder.empty(); folder = ParentOf(folder)) {
        if (HoldsPrefix(folder) && OwnedByUser(folder)) return folder;
        if (folder == "/") break;
    }
    return std::string();
}

// Whether a drive of `prefix` other than the root's leads to one of
// `physical_games`.
bool DriveLeadsTo(const std::string& prefix, const std::vector<std::string>& physical_games) {
    const std::string drives = prefix + "/dosdevices";
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(drives.c_str()), &::closedir);
    if (!dir) return false;
    int seen = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (++seen > kMaxDriveEntries) return false;
        const std::string name = entry->d_name;
        // "d:" is a drive; "d::" the raw device under it.
        if (name.size() != 2 || name[1] != ':') continue;
        const std::string target = PhysicalPath(drives + '/' + name);
        if (target.empty() || target == "/") continue;
        for (const std::string& game : physical_games)
            if (Within(game, target)) return true;
    }
    return false;
}

}  // namespace

bool OwnedByUser(const std::string& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && info.st_uid == ::geteuid();
}

FoundPrefix FindWinePrefix(const std::vector<std::string>& game_paths, const char* wineprefix,
                           const char* home) {
    for (const std::string& game : game_paths) {
        if (game.empty() || game.front() != '/') continue;
        const std::string found = NearestPrefixAbove(game);
        if (!found.empty()) return {found, PrefixSource::GameFolder};
    }
    const std::string variable = wineprefix != nullptr ? wineprefix : "";
    const std::string home_prefix =
        home != nullptr && *home != '\0' ? std::string(home) + "/.wine" : std::string();
    std::vector<std::string> physical;
    for (const std::string& game : game_paths)
        if (std::string p = PhysicalPath(game); !p.empty()) physical.push_back(p);
    for (const auto& [known, source] : {std::pair{variable, PrefixSource::Variable},
                                        std::pair{home_prefix, PrefixSource::Home}}) {
        if (!known.empty() && OwnedByUser(known) && DriveLeadsTo(known, physical))
            return {known, PrefixSource::Drive};
    }
    // As Wine takes them: the variable, else the home folder's. One that is
    // not the user's makes Wine refuse to start, so no option of it counts.
    const std::string& chosen = !variable.empty() ? variable : home_prefix;
    if (chosen.empty()) return {};
    const PrefixSource source = !variable.empty() ? PrefixSource::Variable : PrefixSource::Home;
    struct stat info {};
    if (::stat(chosen.c_str(), &info) == 0 && info.st_uid != ::geteuid()) return {};
    return {chosen, source};
}

std::vector<std::string> CurrentFolderPaths() {
    std::vector<std::string> paths;
    const std::string physical = PhysicalPath(".");
    if (physical.empty()) return paths;
    const char* pwd = std::getenv("PWD");
    struct stat here {
    }, there{};
    if (pwd != nullptr && pwd[0] == '/' && ::stat(".", &here) == 0 && ::stat(pwd, &there) == 0 &&
        here.st_dev == there.st_dev && here.st_ino == there.st_ino && physical != pwd)
        paths.emplace_back(pwd);
    paths.push_back(physical);
    return paths;
}
