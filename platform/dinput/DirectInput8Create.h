// Entry points of the joypad/keyboard API layer.
#pragma once

#include "platform/dinput/DInputTypes.h"
#include "platform/dinput/IDirectInput8A.h"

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

/// Whether game controllers were plugged in or pulled out since the previous
/// call: true once per batch of changes, false otherwise. The input objects
/// themselves tell nobody, so their user asks here, and enumerates again when
/// the answer is true. With the SDL2 backend it answers only while an input
/// system object exists; changes before that object was created are in what
/// its enumeration offers. Cheap enough for a timer of a few checks a second;
/// never blocks.
bool DInputDevicesChanged();
