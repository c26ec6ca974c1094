// When the start tells libdbus up front that no session bus can be found:
// only when its lookup would end in forking for a dbus-launch that is not
// there; a bus reachable in any other way is left to libdbus.
#include "ui/SessionBus.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

using sorvane::ui::BusAutolaunchCannotSucceed;
using sorvane::ui::SessionBusProbe;

struct BusCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::set<std::string> sockets;      // own sockets
    std::set<std::string> executables;  // files that may be run
    bool cannotSucceed;
};

SessionBusProbe ProbeOf(const BusCase& c) {
    return {
        [&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        },
        [&c](const std::string& path) { return c.sockets.count(path) != 0; },
        [&c](const std::string& path) { return c.executables.count(path) != 0; },
    };
}

const std::map<std::string, std::string> kDesktopWithoutBus = {
    {"DISPLAY", ":0"}, {"PATH", "/usr/local/bin:/usr/bin:/bin"}};

std::map<std::string, std::string> With(std::map<std::string, std::string> env,
                                        const std::string& name, const std::string& value) {
    env[name] = value;
    return env;
}

class SessionBusTest : public ::testing::TestWithParam<BusCase> {};

TEST_P(SessionBusTest, ForkOnlyWhereItCanFindABus) {
    EXPECT_EQ(BusAutolaunchCannotSucceed(ProbeOf(GetParam())), GetParam().cannotSucceed);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, SessionBusTest,
    ::testing::Values(
        BusCase{"NothingToFindABusWith", kDesktopWithoutBus, {}, {}, true},
        BusCase{"AddressGiven",
                With(kDesktopWithoutBus, "DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/bus"),
                {},
                {},
                false},
        // Even an empty address is the user's choice, not a lookup.
        BusCase{"EmptyAddressGiven",
                With(kDesktopWithoutBus, "DBUS_SESSION_BUS_ADDRESS", ""),
                {},
                {},
                false},
        BusCase{"RuntimeFolderBus",
                With(kDesktopWithoutBus, "XDG_RUNTIME_DIR", "/run/user/7"),
                {"/run/user/7/bus"},
                {},
                false},
        BusCase{"RuntimeFolderWithoutBus",
                With(kDesktopWithoutBus, "XDG_RUNTIME_DIR", "/run/user/7"),
                {},
                {},
                true},
        // Without a display libdbus gives up before it forks: nothing to save.
        BusCase{"NoDisplay", {{"PATH", "/usr/bin:/bin"}}, {}, {}, false},
        BusCase{"EmptyDisplay", With(kDesktopWithoutBus, "DISPLAY", ""), {}, {}, false},
        BusCase{"LauncherInBindir", kDesktopWithoutBus, {}, {"/usr/bin/dbus-launch"}, false},
        BusCase{"LauncherOnPath", kDesktopWithoutBus, {}, {"/usr/local/bin/dbus-launch"}, false},
        BusCase{"LauncherOffPath", kDesktopWithoutBus, {}, {"/opt/dbus/bin/dbus-launch"}, true},
        // An empty entry of PATH is the current folder, as for execvp.
        BusCase{"LauncherInCurrentFolder",
                With(kDesktopWithoutBus, "PATH", "/usr/local/bin::"),
                {},
                {"./dbus-launch"},
                false},
        // execvp's search without PATH: /bin and /usr/bin.
        BusCase{"NoPath", {{"DISPLAY", ":0"}}, {}, {}, true},
        BusCase{"NoPathLauncherInBin", {{"DISPLAY", ":0"}}, {}, {"/bin/dbus-launch"}, false}),
    [](const ::testing::TestParamInfo<BusCase>& test_param) {
        return std::string(test_param.param.name);
    });

// The process's own probe tells a socket of the user from other files, and a
// file that may be run from one that may not.
TEST(SessionBusProbeTest, SeesSocketsAndProgramsAsTheyAre) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sorvane-bus-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string socketPath = (dir / "bus").string();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const SessionBusProbe probe = sorvane::ui::ProcessSessionBusProbe();
    EXPECT_TRUE(probe.isOwnSocket(socketPath));
    EXPECT_FALSE(probe.isOwnSocket((dir / "missing").string()));
    EXPECT_FALSE(probe.isOwnSocket(dir.string()));
    EXPECT_TRUE(probe.isExecutable("/bin/sh"));
    EXPECT_FALSE(probe.isExecutable(socketPath));
    EXPECT_FALSE(probe.isExecutable(dir.string()));

    ::close(fd);
    std::filesystem::remove_all(dir);
}

}  // namespace
