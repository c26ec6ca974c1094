// The seam between the API layer's entry points and the backend behind them:
// SDL2 in the program, a scriptable double in tests.
#pragma once

#include "platform/dinput/DInputTypes.h"
#include "platform/dinput/IDirectInput8A.h"
#include "platform/dinput/PadRuntimeReport.h"

class DInputBackend {
public:
    virtual ~DInputBackend() = default;
    /// Creates an input system object with one reference; a negative result on failure.
    virtual HRESULT Create(HINSTANCE instance, IDirectInput8A** object) = 0;
    /// What joyGetNumDevs answers.
    virtual UINT JoyGetNumDevs() = 0;
    /// What DInputDevicesChanged answers: true once for game controllers
    /// plugged in or pulled out since the previous call. A backend that cannot
    /// tell answers false.
    virtual bool DevicesChanged() { return false; }
    /// What DInputStartAhead does: begins the slow part of the next Create
    /// where the backend can, so that Create finds it done or waits for it.
    virtual void StartAhead() {}
    /// What DInputSetRuntimeChoice does: the choice the next Create applies.
    virtual void SetRuntimeChoice(RuntimeChoice) {}
    /// What DInputPadRuntime answers: false where the backend numbers no
    /// pad by a runtime.
    virtual bool PadRuntime(PadRuntimeReport&) { return false; }
};

/// Makes backend the one DirectInput8Create and joyGetNumDevs use; null
/// restores the SDL2 backend. Returns the backend that was active before.
/// The caller keeps ownership and must keep it alive while objects it created exist.
DInputBackend* SetDInputBackend(DInputBackend* backend);
