// Keeps the start from forking a helper that cannot find a session bus.
//
// Qt's accessibility bridge (at the first widget) and SDL (at its start) each
// ask libdbus for the session bus. With no address in the environment and no
// bus socket in the user's runtime folder, libdbus falls back to X11
// autolaunch: it forks the whole process to run dbus-launch, and waits for
// it. Where dbus-launch is not installed that child can only fail, after
// copying the process's page tables and trying every folder of PATH: about
// 12 ms of a start, twice, for nothing. When that is the only way left,
// the program says so to libdbus up front and both ask and fail at once,
// with the same outcome: no bus. Wherever a bus can be found (an address, a
// runtime socket, or dbus-launch to ask), nothing is changed.
#pragma once

#include <functional>
#include <string>

namespace sorvane::ui {

/// What the session-bus lookup sees of the process: its environment and the
/// files libdbus looks at.
struct SessionBusProbe {
    /// The value of an environment variable; nullptr when it is unset.
    std::function<const char*(const char*)> getenv;
    /// Whether `path` is a socket owned by this user (the runtime bus).
    std::function<bool(const std::string& path)> isOwnSocket;
    /// Whether `path` names a file this user may execute.
    std::function<bool(const std::string& path)> isExecutable;
};

/// The probe of the running process (getenv, lstat, access).
SessionBusProbe ProcessSessionBusProbe();

/// True when libdbus would look for the session bus only by forking to run
/// dbus-launch, and no dbus-launch exists to run: DBUS_SESSION_BUS_ADDRESS
/// is unset, $XDG_RUNTIME_DIR/bus is not a socket of this user, DISPLAY is
/// set (without it libdbus gives up without forking), and dbus-launch is
/// neither in `bindir` nor in a folder of PATH. False in every other case.
bool BusAutolaunchCannotSucceed(const SessionBusProbe& probe,
                                const std::string& bindir = "/usr/bin");

/// The address given to libdbus when BusAutolaunchCannotSucceed: a transport
/// no library knows, so a connection fails at once.
inline constexpr char kNoSessionBusAddress[] = "disabled:";

/// Sets DBUS_SESSION_BUS_ADDRESS to kNoSessionBusAddress when
/// BusAutolaunchCannotSucceed for the process; otherwise changes nothing.
/// Call before any thread starts (it changes the environment). Returns
/// whether it set the address.
bool SkipHopelessBusAutolaunch();

}  // namespace sorvane::ui
