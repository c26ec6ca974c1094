// Start, stop, refresh and polling rounds of SDL's joystick subsystem.
#include "platform/dinput/SdlJoystickSubsystem.h"

#include <array>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/dinput/SdlLibrary.h"

namespace {
int g_starts = 0;
std::uint64_t g_round = 0;

bool StartSdl();

// A first start under way on a thread of its own. Its results are read only
// after the thread has been joined.
class AheadStart {
public:
    AheadStart() = default;
    AheadStart(const AheadStart&) = delete;
    AheadStart& operator=(const AheadStart&) = delete;
    // Not taken by a Start: the process ends, and SDL goes with it.
    ~AheadStart() {
        if (Finish()) Sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    bool Pending() const { return thread_.joinable(); }

    bool Begin(std::function<void()> also) {
        try {
            thread_ = std::thread([this, also = std::move(also)] {
                started_ = StartSdl();
                if (also) also();
            });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    /// Waits for the start; true when it started SDL's subsystem (once).
    bool Finish() {
        if (!thread_.joinable()) return false;
        thread_.join();
        return std::exchange(started_, false);
    }

private:
    std::thread thread_;
    bool started_ = false;
};

AheadStart g_ahead;

// The work of the first Start; the count is the caller's.
bool StartSdl() {
    if (!LoadSdl()) return false;
    // The window layer owns the process's signals; SDL would otherwise turn
    // Ctrl+C into a quit event that nobody reads.
    Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL's HIDAPI drivers renumber the buttons of well-known pads into its
    // gamepad layout; a pad that is not read as a game controller keeps the
    // numbers of its own driver, so the plain joystick drivers are used.
    // SDL_JOYSTICK_HIDAPI=1 in the environment still turns them on.
    Sdl().SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    // The game-controller part brings SDL's mapping database (and the
    // player's own mappings from SDL_GAMECONTROLLERCONFIG), which decides
    // which pads the game sees as gamepads.
    if (Sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    // Nobody pumps SDL's event queue: states are read directly, so joystick
    // events are not queued, except the two device notices, which
    // TakeDeviceChanges reads. Those of the pads found by this start go: the
    // first enumeration offers those pads anyway.
    Sdl().JoystickEventState(SDL_IGNORE);
    Sdl().GameControllerEventState(SDL_IGNORE);
    Sdl().FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
    Sdl().EventState(SDL_JOYDEVICEADDED, SDL_ENABLE);
    Sdl().EventState(SDL_JOYDEVICEREMOVED, SDL_ENABLE);
    return true;
}

}  // namespace

bool SdlJoystickSubsystem::Start() {
    if (g_starts > 0) {
        ++g_starts;
        return true;
    }
    if (!g_ahead.Finish() && !StartSdl()) return false;
    ++g_starts;
    return true;
}

bool SdlJoystickSubsystem::StartAhead(std::function<void()> also) {
    if (g_starts > 0 || g_ahead.Pending()) return false;
    return g_ahead.Begin(std::move(also));
}

void SdlJoystickSubsystem::Stop() {
    if (g_starts == 0) return;
    if (--g_starts == 0) Sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlJoystickSubsystem::Refresh() { Sdl().JoystickUpdate(); }

std::uint64_t SdlJoystickSubsystem::Round() { return g_round; }

std::uint64_t SdlJoystickSubsystem::RefreshForRound(std::uint64_t last_round) {
    if (last_round == g_round) {
        Sdl().JoystickUpdate();
        ++g_round;
    } else if (last_round + 1 != g_round) {
        Sdl().JoystickUpdate();  // out of step with the other pads: a fresh state of its own
    }
    return g_round;
}

bool SdlJoystickSubsystem::TakeDeviceChanges() {
    if (g_starts == 0) return false;
    Refresh();
    // Taken in small batches until none is left: only whether there was one matters.
    std::array<SDL_Event, 8> events;
    bool changed = false;
    while (Sdl().PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                            SDL_JOYDEVICEADDED, SDL_JOYDEVICEREMOVED) > 0)
        changed = true;
    return changed;
}
