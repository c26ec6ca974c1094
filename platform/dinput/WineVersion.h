// The version of the Wine that runs the game, as far as it changes how the
// game sees its pads, and asking `wine --version` for it without holding up
// anyone: the answer takes a Wine start (60-200 ms), so it is asked for
// ahead and waited for only by a pad whose numbers depend on it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>

struct WineVersion {
    int major = 0;
    int minor = 0;

    /// Whether this version is `major`.`minor` or newer.
    constexpr bool AtLeast(int want_major, int want_minor) const {
        return major > want_major || (major == want_major && minor >= want_minor);
    }
    friend constexpr bool operator==(const WineVersion&, const WineVersion&) = default;
};

/// The version in the first line `wine --version` prints: "wine-10.0",
/// "wine-8.0 (Debian 8.0~repack-4)", "wine-9.22 (Staging)", "wine-10.0-rc3".
/// Nothing for any other text.
std::optional<WineVersion> ParseWineVersion(std::string_view text);

/// The version in a Proton prefix's version file ("9.0-203", "10.0-101")
/// or a Proton name ("proton-9.0-3", "GE-Proton9-20", "Proton 10.0"):
/// Proton N.M runs the Wine N.M it is built on. Nothing for any other text.
std::optional<WineVersion> ParseProtonVersion(std::string_view text);

/// `wine --version` run in the background: begun by Start, answered by
/// Take. The child runs with WINEDEBUG=-all (so that wrappers print no
/// hints), its input from /dev/null and its errors discarded; it touches no
/// prefix. One question at a time; a child still running when the object
/// goes is killed and reaped.
class WineVersionProbe {
public:
    WineVersionProbe() = default;
    ~WineVersionProbe();
    WineVersionProbe(const WineVersionProbe&) = delete;
    WineVersionProbe& operator=(const WineVersionProbe&) = delete;

    /// Starts `command` (looked up on PATH) with --version. False when it
    /// cannot be started or a question is under way.
    bool Start(const char* command = "wine");
    /// Whether a question is under way (started and not yet taken).
    bool Pending() const { return pid_ > 0; }
    /// The answer: waits at most `wait_ms` milliseconds for the child
    /// (0: only looks). Nothing when no question was asked, the child has not
    /// answered in time (it is then killed: the question is over), or its
    /// answer names no version.
    std::optional<WineVersion> Take(int wait_ms);

private:
    void Finish();

    pid_t pid_ = -1;
    int pipe_ = -1;
    char answer_[256] = {};
    std::size_t got_ = 0;
};
