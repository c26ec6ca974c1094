// Wine's and Proton's version texts, and `wine --version` asked in the background.
#include "platform/dinput/WineVersion.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The probe's nice value: the lowest, so that it yields to the window's start.
constexpr int kProbeNice = 19;

// Reads "N.M" (or "N" alone when `minor_optional`) at the front of `text`.
std::optional<WineVersion> LeadingVersion(std::string_view text, bool minor_optional) {
    auto number = [&text](int& out) {
        std::size_t n = 0;
        out = 0;
        while (n < text.size() && n < 4 && text[n] >= '0' && text[n] <= '9')
            out = out * 10 + (text[n++] - '0');
        text.remove_prefix(n);
        return n > 0;
    };
    WineVersion version;
    if (!number(version.major)) return std::nullopt;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        if (!number(version.minor)) return std::nullopt;
        return version;
    }
    if (!minor_optional) return std::nullopt;
    return version;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::size_t FindNoCase(std::string_view text, std::string_view word) {
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && Lower(text[i + k]) == Lower(word[k])) ++k;
        if (k == word.size()) return i;
    }
    return std::string_view::npos;
}

long long NowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

std::optional<WineVersion> ParseWineVersion(std::string_view text) {
    constexpr std::string_view kHead = "wine-";
    if (text.substr(0, kHead.size()) != kHead) return std::nullopt;
    return LeadingVersion(text.substr(kHead.size()), false);
}

std::optional<WineVersion> ParseProtonVersion(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // "GE-Proton9-20", "proton-9.0-3", "Proton 10.0": the number after the name.
    const std::size_t name = FindNoCase(text, "proton");
    if (name != std::string_view::npos) {
        text.remove_prefix(name + 6);
        while (!text.empty() && (text.front() == '-' || text.front() == ' ' || text.front() == '_'))
            text.remove_prefix(1);
        return LeadingVersion(text, true);
    }
    // A prefix's version file: "9.0-203".
    return LeadingVersion(text, false);
}

WineVersionProbe::~WineVersionProbe() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    Finish();
}

bool WineVersionProbe::Start(const char* command) {
    if (pid_ > 0) return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The environment as it is, but with WINEDEBUG=-all: a wrapper script
    // then asks nothing of the package manager before it starts Wine.
    std::vector<char*> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e)
        if (std::strncmp(*e, "WINEDEBUG=", 10) != 0) env.push_back(*e);
    char debug[] = "WINEDEBUG=-all";
    env.push_back(debug);
    env.push_back(nullptr);
    char version[] = "--version";
    std::string name = command;
    char* argv[] = {name.data(), version, nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawnp(&pid, command, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (failed != 0) {
        ::close(fds[0]);
        return false;
    }
    // The answer is seldom needed at once, and at start Wine's launcher would
    // take a core from the window being built (measured on two cores: the
    // first map 3-5 ms later, the main thread waiting for a core). At the
    // lowest priority it still runs: its 15 ms of CPU end well within the
    // wait when a pad's numbers need it, even on a busy machine.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), kProbeNice);
    pid_ = pid;
    pipe_ = fds[0];
    got_ = 0;
    return true;
}

std::optional<WineVersion> WineVersionProbe::Take(int wait_ms) {
    if (pid_ <= 0) return std::nullopt;
    const long long deadline = NowMs() + wait_ms;
    bool ended = false;
    for (;;) {
        pollfd fd{pipe_, POLLIN, 0};
        const long long left = deadline - NowMs();
        const int ready = ::poll(&fd, 1, static_cast<int>(left > 0 ? left : 0));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::read(pipe_, answer_ + got_, sizeof answer_ - 1 - got_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = true;
            break;
        }
        got_ += static_cast<std::size_t>(n);
        if (got_ == sizeof answer_ - 1) {
            ended = true;  // more than any version line: the first line is here
            break;
        }
    }
    if (!ended) {
        if (wait_ms == 0) return std::nullopt;  // only looked: still asking
        ::kill(pid_, SIGKILL);
    }
    Finish();
    const std::string_view text(answer_, got_);
    return ParseWineVersion(text.substr(0, text.find('\n')));
}

void WineVersionProbe::Finish() {
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
    if (pid_ > 0) {
        // A child that closed its output but lingers is not waited for.
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    pid_ = -1;
}
