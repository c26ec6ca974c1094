// See SessionBus.h. The lookup follows libdbus 1.x: the environment, then
// the runtime folder's socket, then autolaunch through dbus-launch (first
// from libdbus's own bindir, then from PATH).
#include "ui/SessionBus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace sorvane::ui {

SessionBusProbe ProcessSessionBusProbe() {
    return {
        [](const char* name) -> const char* { return std::getenv(name); },
        [](const std::string& path) {
            struct stat st {};
            return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
                   st.st_uid == ::getuid();
        },
        [](const std::string& path) {
            struct stat st {};
            return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                   ::access(path.c_str(), X_OK) == 0;
        },
    };
}

bool BusAutolaunchCannotSucceed(const SessionBusProbe& probe, const std::string& bindir) {
    if (probe.getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return false;
    if (const char* runtime = probe.getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && probe.isOwnSocket(std::string(runtime) + "/bus"))
        return false;
    const char* display = probe.getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;

    constexpr std::string_view kLauncher = "dbus-launch";
    if (probe.isExecutable(bindir + '/' + std::string(kLauncher))) return false;
    // execvp's search: an empty entry is the current folder.
    const char* path = probe.getenv("PATH");
    const std::string_view dirs = path != nullptr ? path : "/bin:/usr/bin";
    std::size_t from = 0;
    while (from <= dirs.size()) {
        const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
        const std::string_view dir = dirs.substr(from, colon - from);
        const std::string candidate =
            (dir.empty() ? std::string(".") : std::string(dir)) + '/' + std::string(kLauncher);
        if (probe.isExecutable(candidate)) return false;
        from = colon + 1;
    }
    return true;
}

bool SkipHopelessBusAutolaunch() {
    if (!BusAutolaunchCannotSucceed(ProcessSessionBusProbe())) return false;
    return ::setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBusAddress, 0) == 0;
}

}  // namespace sorvane::ui
