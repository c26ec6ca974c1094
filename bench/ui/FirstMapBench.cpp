// Start-up of the tool against the joypad tool a player would pick instead
// (jstest-gtk), side by side under one X server: the time from exec to the
// first top-level window the X server maps, and the peak resident memory up
// to then, for a Japanese and an English desktop.
//
// The map is seen from outside, as an X11 MapNotify on the root window
// (SubstructureNotify), so neither program is changed or asked to report it.
// The programs take turns, so that both see the same machine state, and the
// medians are printed with the tool's ratios to the peer. Beside them, the CPU
// time of all threads and the time the main thread ran on a core, both up to
// the map: on a machine that others keep busy, these move less than the wall
// time, which also holds the waits for a free core ("main wait": the time the
// main thread was ready to run but waited for a core).
//
// Usage: sorvane_bench_first_map [--runs N] [--use-display] [--session-bus]
//                                 [--tool PATH]...
//   --runs N        runs of each program per language (default 11)
//   --use-display   use $DISPLAY instead of starting a private Xvfb
//   --session-bus   start a private session bus for the programs, as a
//                   desktop session has one (otherwise they get the bench's
//                   environment; without a bus there, Qt's accessibility
//                   bridge, and SDL, start dbus-launch to look for one)
//   --tool PATH     measure this build of the tool instead of the one built
//                   with the bench; given more than once, every build takes
//                   its turn in the same rounds (to compare two builds)
// The tool starts in an empty temporary directory, so it finds no settings
// file; no joypad needs to be attached.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// The bound of every wait for a window or a server; only a fault reaches it.
constexpr std::chrono::seconds kGenerousWait(60);

std::optional<std::string> FindInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= dirs.size()) {
        const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(from, colon - from)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        from = colon + 1;
    }
    return std::nullopt;
}

/// A server started for the bench and stopped with this object, which tells
/// how to reach it by writing one line to a pipe once it accepts clients.
class PrivateServer {
public:
    /// Starts `args` (the program first); "{fd}" in an argument is replaced
    /// by the pipe's write end. Empty line() when it did not come up.
    explicit PrivateServer(std::vector<std::string> args) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        for (std::string& arg : args) {
            const std::size_t at = arg.find("{fd}");
            if (at != std::string::npos) arg.replace(at, 4, std::to_string(fds[1]));
        }
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            pid_ = -1;
            ::close(fds[0]);
            return;
        }
        pollfd ready{fds[0], POLLIN, 0};
        const auto end = Clock::now() + kGenerousWait;
        std::string line;
        while (Clock::now() < end) {
            if (::poll(&ready, 1, 1000) <= 0) continue;
            char c = 0;
            const ssize_t got = ::read(fds[0], &c, 1);
            if (got <= 0 || c == '\n') break;
            line += c;
        }
        ::close(fds[0]);
        line_ = line;
    }
    ~PrivateServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    const std::string& line() const { return line_; }

private:
    pid_t pid_ = -1;
    std::string line_;
};

struct Run {
    double ms = 0;
    double cpu_ms = 0;         // user and system time of all its threads
    double main_cpu_ms = 0;    // time its main thread ran, without waits for a core
    double main_queue_ms = 0;  // time its main thread was ready but waited for a core
    double peak_mib = 0;
};

/// Watches the root window of `display` for top-level windows being mapped.
class MapWatch {
public:
    explicit MapWatch(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t cookie =
            xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(connection_, cookie), &std::free);
        ok_ = error == nullptr;
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool ok() const { return ok_; }

    /// Drops every event that came before.
    void Drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
    }

    /// Waits for the first map of a managed top-level window (override-redirect
    /// ones are menus and tooltips) or the end of `child`. True on a map.
    bool WaitForMap(pid_t child, const Clock::time_point& end) {
        const int fd = xcb_get_file_descriptor(connection_);
        while (Clock::now() < end) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped =
                    (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                    reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root_ &&
                    reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect == 0;
                std::free(event);
                if (mapped) return true;
            }
            if (xcb_connection_has_error(connection_) != 0) return false;
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                exited_ = child;
                return false;
            }
            pollfd readable{fd, POLLIN, 0};
            ::poll(&readable, 1, 20);
        }
        return false;
    }
    /// The child WaitForMap saw ending (then it was already reaped).
    pid_t exited() const { return exited_; }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    bool ok_ = false;
    pid_t exited_ = -1;
};

/// One start of `program` with `env`: time to the first map, peak memory up
/// to then (the program is killed at the map). std::nullopt when it ended or
/// never mapped a window.
std::optional<Run> StartOnce(MapWatch& watch, const std::string& program, std::vector<char*>& env) {
    watch.Drain();
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    const bool mapped = watch.WaitForMap(pid, start + kGenerousWait);
    const auto at_map = Clock::now();
    if (watch.exited() == pid) return std::nullopt;
    // The main thread's time on a core (nanoseconds, the first field): on a
    // busy machine the wall time also holds the waits for a free core.
    double main_cpu_ms = 0;
    double main_queue_ms = 0;
    if (std::FILE* stat =
            std::fopen(("/proc/" + std::to_string(pid) + "/schedstat").c_str(), "r")) {
        unsigned long long ran = 0;
        unsigned long long waited = 0;
        if (std::fscanf(stat, "%llu %llu", &ran, &waited) == 2) {
            main_cpu_ms = static_cast<double>(ran) / 1e6;
            main_queue_ms = static_cast<double>(waited) / 1e6;
        }
        std::fclose(stat);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !mapped) return std::nullopt;
    Run run;
    run.ms = std::chrono::duration<double, std::milli>(at_map - start).count();
    run.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    run.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.main_cpu_ms = main_cpu_ms;
    run.main_queue_ms = main_queue_ms;
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// The environment of the bench with the display and the desktop language replaced.
class Environment {
public:
    Environment(const std::string& display, const std::string& lang, const std::string& bus) {
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::string key = text.substr(0, text.find('='));
            if (key == "DISPLAY" || key == "LANG" || key == "LANGUAGE" || key == "LC_ALL" ||
                key == "LC_MESSAGES" || key == "WAYLAND_DISPLAY" || key == "QT_QPA_PLATFORM" ||
                (!bus.empty() && key == "DBUS_SESSION_BUS_ADDRESS"))
                continue;
            entries_.push_back(text);
        }
        entries_.push_back("DISPLAY=" + display);
        entries_.push_back("LANG=" + lang);
        if (!bus.empty()) entries_.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
        for (std::string& entry : entries_) pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
    }
    std::vector<char*>& get() { return pointers_; }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

struct Language {
    const char* label;
    const char* lang;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    bool use_display = false;
    bool session_bus = false;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--use-display") {
            use_display = true;
        } else if (arg == "--session-bus") {
            session_bus = true;
        } else if (arg == "--tool" && i + 1 < argc) {
            programs.push_back(fs::absolute(argv[++i]).string());
        } else {
            std::fprintf(stderr,
                         "usage: %s [--runs N] [--use-display] [--session-bus] [--tool PATH]...\n",
                         argv[0]);
            return 2;
        }
    }
    if (programs.empty()) programs.push_back(SORVANE_CONFIG_PROGRAM);
    const std::size_t tools = programs.size();

    const std::optional<std::string> peer = FindInPath("jstest-gtk");
    if (!peer) {
        std::printf("skipped: jstest-gtk is not installed (apt-get install jstest-gtk)\n");
        return 0;
    }
    std::optional<PrivateServer> xvfb;
    std::string display;
    if (use_display) {
        const char* current = std::getenv("DISPLAY");
        if (current == nullptr || *current == '\0') {
            std::printf("skipped: --use-display without DISPLAY\n");
            return 0;
        }
        display = current;
    } else {
        const std::optional<std::string> server = FindInPath("Xvfb");
        if (!server) {
            std::printf("skipped: Xvfb is not installed (apt-get install xvfb)\n");
            return 0;
        }
        // Xvfb picks a free display and writes its number.
        xvfb.emplace(std::vector<std::string>{*server, "-displayfd", "{fd}", "-screen", "0",
                                              "1280x1024x24", "-nolisten", "tcp", "-noreset"});
        if (xvfb->line().empty()) {
            std::fprintf(stderr, "Xvfb did not start\n");
            return 1;
        }
        display = ":" + xvfb->line();
    }
    std::optional<PrivateServer> bus;
    if (session_bus) {
        const std::optional<std::string> daemon = FindInPath("dbus-daemon");
        if (!daemon) {
            std::printf("skipped: dbus-daemon is not installed (apt-get install dbus-daemon)\n");
            return 0;
        }
        bus.emplace(
            std::vector<std::string>{*daemon, "--session", "--nofork", "--print-address={fd}"});
        if (bus->line().empty()) {
            std::fprintf(stderr, "dbus-daemon did not start\n");
            return 1;
        }
    }
    MapWatch watch(display);
    if (!watch.ok()) {
        std::fprintf(stderr, "cannot watch the root window of %s\n", display.c_str());
        return 1;
    }

    // An empty current directory: the tool finds no settings file.
    char workdir[] = "/tmp/sorvane-first-map-XXXXXX";
    if (::mkdtemp(workdir) == nullptr || ::chdir(workdir) != 0) return 1;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) ::setenv("XDG_RUNTIME_DIR", workdir, 0);

    programs.push_back(*peer);
    std::printf("first map on %s%s, %d runs each, taking turns\n", display.c_str(),
                bus ? " with a session bus of its own" : "", runs);
    for (std::size_t p = 0; p < tools; ++p)
        std::printf("tool%zu: %s\n", p + 1, programs[p].c_str());
    std::printf("%-9s %-15s %10s %10s %12s %10s %10s %10s\n", "desktop", "program", "median",
                "range", "peak RSS", "CPU", "main CPU", "main wait");
    const Language languages[] = {{"Japanese", "ja_JP.UTF-8"}, {"English", "en_US.UTF-8"}};
    int status = 0;
    for (const Language& language : languages) {
        Environment env(display, language.lang, bus ? bus->line() : std::string());
        std::vector<std::vector<double>> ms(programs.size()), cpu(programs.size()),
            main_cpu(programs.size()), queue(programs.size()), mib(programs.size());
        // One unmeasured start each first, so that none pays for a cold disk cache.
        for (int round = -1; round < runs; ++round) {
            for (std::size_t p = 0; p < programs.size(); ++p) {
                const std::optional<Run> run = StartOnce(watch, programs[p], env.get());
                if (!run) {
                    std::fprintf(stderr, "%s did not map a window\n", programs[p].c_str());
                    status = 1;
                    continue;
                }
                if (round < 0) continue;
                ms[p].push_back(run->ms);
                cpu[p].push_back(run->cpu_ms);
                main_cpu[p].push_back(run->main_cpu_ms);
                queue[p].push_back(run->main_queue_ms);
                mib[p].push_back(run->peak_mib);
            }
        }
        const std::size_t peer_index = programs.size() - 1;
        if (ms[peer_index].empty()) continue;
        for (std::size_t p = 0; p < programs.size(); ++p) {
            if (ms[p].empty()) continue;
            const std::string label = p == peer_index ? "jstest-gtk"
                                      : tools == 1    ? "sorvane-config"
                                                      : "tool" + std::to_string(p + 1);
            const auto [low, high] = std::minmax_element(ms[p].begin(), ms[p].end());
            std::printf("%-9s %-15s %7.1f ms %4.0f-%3.0f ms %8.1f MiB %7.1f ms %7.1f ms %7.1f ms\n",
                        language.label, label.c_str(), Median(ms[p]), *low, *high, Median(mib[p]),
                        Median(cpu[p]), Median(main_cpu[p]), Median(queue[p]));
        }
        for (std::size_t p = 0; p < tools; ++p) {
            if (ms[p].empty()) continue;
            const std::string label =
                tools == 1 ? std::string("ratio") : "ratio tool" + std::to_string(p + 1);
            std::printf("%-9s %-15s %8.2fx %23.2fx %9.2fx %9.2fx\n", language.label, label.c_str(),
                        Median(ms[p]) / Median(ms[peer_index]),
                        Median(mib[p]) / Median(mib[peer_index]),
                        Median(cpu[p]) / Median(cpu[peer_index]),
                        Median(main_cpu[p]) / Median(main_cpu[peer_index]));
        }
    }
    std::error_code ignored;
    fs::remove_all(workdir, ignored);
    return status;
}
