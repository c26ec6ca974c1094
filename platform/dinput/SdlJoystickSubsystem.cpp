// Start, stop, refresh and polling rounds of SDL's joystick subsystem.
#include "platform/dinput/SdlJoystickSubsystem.h"

#include <SDL.h>

#include <array>

namespace {
int g_starts = 0;
std::uint64_t g_round = 0;
}  // namespace

bool SdlJoystickSubsystem::Start() {
    if (g_starts > 0) {
        ++g_starts;
        return true;
    }
    // The window layer owns the process's signals; SDL would otherwise turn
    // Ctrl+C into a quit event that nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL's HIDAPI drivers renumber the buttons of well-known pads into its
    // gamepad layout; a pad that is not read as a game controller keeps the
    // numbers of its own driver, so the plain joystick drivers are used.
    // SDL_JOYSTICK_HIDAPI=1 in the environment still turns them on.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    // The game-controller part brings SDL's mapping database (and the
    // player's own mappings from SDL_GAMECONTROLLERCONFIG), which decides
    // which pads the game sees as gamepads.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    // Nobody pumps SDL's event queue: states are read directly, so joystick
    // events are not queued, except the two device notices, which
    // TakeDeviceChanges reads. Those of the pads found by this start go: the
    // first enumeration offers those pads anyway.
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
    SDL_EventState(SDL_JOYDEVICEADDED, SDL_ENABLE);
    SDL_EventState(SDL_JOYDEVICEREMOVED, SDL_ENABLE);
    ++g_starts;
    return true;
}

void SdlJoystickSubsystem::Stop() {
    if (g_starts == 0) return;
    if (--g_starts == 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlJoystickSubsystem::Refresh() { SDL_JoystickUpdate(); }

std::uint64_t SdlJoystickSubsystem::Round() { return g_round; }

std::uint64_t SdlJoystickSubsystem::RefreshForRound(std::uint64_t last_round) {
    if (last_round == g_round) {
        SDL_JoystickUpdate();
        ++g_round;
    } else if (last_round + 1 != g_round) {
        SDL_JoystickUpdate();  // out of step with the other pads: a fresh state of its own
    }
    return g_round;
}

bool SdlJoystickSubsystem::TakeDeviceChanges() {
    if (g_starts == 0) return false;
    Refresh();
    // Taken in small batches until none is left: only whether there was one matters.
    std::array<SDL_Event, 8> events;
    bool changed = false;
    while (SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                          SDL_JOYDEVICEADDED, SDL_JOYDEVICEREMOVED) > 0)
        changed = true;
    return changed;
}
