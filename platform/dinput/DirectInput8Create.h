// Entry points of the joypad/keyboard API layer.
#pragma once

#include "platform/dinput/DInputTypes.h"
#include "platform/dinput/IDirectInput8A.h"

#ifdef _WIN32

#include <mmsystem.h>

/// The system's DirectInput8Create (and joyGetNumDevs, from the multimedia
/// library), typed for the interface the caller keeps: *object receives the
/// system's input object with one reference, or null with the system's
/// failing result.
inline HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID riid,
                                  IDirectInput8A** object, void* outer) {
    return ::DirectInput8Create(instance, version, riid, reinterpret_cast<void**>(object),
                                static_cast<LPUNKNOWN>(outer));
}

/// The system's input object starts quickly: nothing to begin ahead.
inline void DInputStartAhead() {}

#else

#include "platform/dinput/PadRuntimeReport.h"

/// Creates the input system object of the active backend (SDL2 unless a test
/// installed another, see DInputBackend.h) and stores it, with one reference,
/// in *object. version must be DIRECTINPUT_VERSION and riid IID_IDirectInput8A.
/// Returns DI_OK, or a negative result with *object null: DIERR_INVALIDPARAM
/// (null object, wrong interface), DIERR_NOAGGREGATION (outer not null),
/// DIERR_NOTINITIALIZED (the backend could not start).
HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID riid, IDirectInput8A** object,
                           void* outer);

/// The number of joysticks the active backend supports (16 for SDL2).
UINT joyGetNumDevs();

/// Begins the slow part of the next DirectInput8Create on a thread of its
/// own and returns at once, so that the caller can build its window
/// meanwhile; that DirectInput8Create waits for it and answers as it would
/// have. With SDL2: the start of SDL's joystick subsystem (with its mapping
/// database of game controllers) and the reading of the Wine prefix of the
/// current directory, which must not change until then; nothing while an
/// input object exists. Call it from the thread that creates the input
/// objects, and make no other call into the layer before that
/// DirectInput8Create. Never fails: without a thread, DirectInput8Create
/// does all the work itself.
void DInputStartAhead();

/// The player's choice of the runtime the pads are numbered for
/// (GameRuntime.h), applied by every later DirectInput8Create. Detected at
/// first.
void DInputSetRuntimeChoice(RuntimeChoice choice);

/// The runtime the pads of the latest input object follow and the pads the
/// game cannot see, as its latest enumeration found them. False (and
/// `report` untouched) before any input object, or where the backend numbers
/// no pad by a runtime.
bool DInputPadRuntime(PadRuntimeReport& report);

#endif  // _WIN32

/// Whether game controllers were plugged in or pulled out since the previous
/// call: true once per batch of changes, false otherwise. The input objects
/// themselves tell nobody, so their user asks here, and enumerates again when
/// the answer is true. With the SDL2 backend it answers only while an input
/// system object exists; changes before that object was created are in what
/// its enumeration offers. On Windows it compares the attached game
/// controllers with those of the previous call (the first call only takes
/// note of them and answers false), through an input object of its own that
/// lives until the process ends; it answers false when that object cannot be
/// made or the enumeration fails. Cheap enough for a timer of a few checks a
/// second; never blocks.
bool DInputDevicesChanged();

/// The name printed on button `button` of `device` (IDirectInputDevice8A's
/// ButtonLabel); null on Windows, where the system's devices name no
/// buttons, and for a null device. Never fails.
const char* DeviceButtonLabel(IDirectInputDevice8A* device, DWORD button);
