// SDL2, loaded when the joypad layer first starts instead of with the
// program. Linked to the program, the library and the thirty libraries it
// brings (sound, Wayland, DRM, none of which the layer uses) were loaded
// before the program's first line; loaded here, on the thread that starts
// the layer ahead (SdlJoystickSubsystem::StartAhead), they load while the
// window is built. The layer calls SDL only through this table.
#pragma once

#include <SDL.h>

// Every SDL function the layer calls.
// clang-format off
#define SORVANE_SDL_FUNCTIONS(X) \
    X(EventState) \
    X(FlushEvents) \
    X(GameControllerClose) \
    X(GameControllerEventState) \
    X(GameControllerGetAxis) \
    X(GameControllerGetButton) \
    X(GameControllerGetJoystick) \
    X(GameControllerGetType) \
    X(GameControllerOpen) \
    X(InitSubSystem) \
    X(IsGameController) \
    X(JoystickClose) \
    X(JoystickEventState) \
    X(JoystickGetAttached) \
    X(JoystickGetAxis) \
    X(JoystickGetButton) \
    X(JoystickGetDeviceGUID) \
    X(JoystickGetDeviceInstanceID) \
    X(JoystickGetDeviceProduct) \
    X(JoystickGetDeviceProductVersion) \
    X(JoystickGetDeviceVendor) \
    X(JoystickGetGUID) \
    X(JoystickGetHat) \
    X(JoystickInstanceID) \
    X(JoystickNameForIndex) \
    X(JoystickNumAxes) \
    X(JoystickNumButtons) \
    X(JoystickNumHats) \
    X(JoystickOpen) \
    X(JoystickPath) \
    X(JoystickPathForIndex) \
    X(JoystickUpdate) \
    X(NumJoysticks) \
    X(PeepEvents) \
    X(QuitSubSystem) \
    X(SetHint)
// clang-format on

/// The functions, each named as SDL names it without the "SDL_".
struct SdlLibrary {
#define SORVANE_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
    SORVANE_SDL_FUNCTIONS(SORVANE_SDL_MEMBER)
#undef SORVANE_SDL_MEMBER
};

/// The name the library is loaded by: its soname, so that a process that
/// links SDL2 itself (the tests with their virtual pads) shares it.
inline constexpr char kSdlLibraryName[] = "libSDL2-2.0.so.0";

/// Loads `library` (dlopen) and finds every function of the table. True when
/// all were found, also on every later call once they were; false when the
/// library cannot be loaded or lacks one of them, and then the table stays
/// unusable (a later call tries again). Never unloads. Not thread-safe: one
/// caller at a time, and no use of Sdl() meanwhile.
bool LoadSdl(const char* library = kSdlLibraryName);

/// The table. Only after LoadSdl has answered true.
const SdlLibrary& Sdl();
