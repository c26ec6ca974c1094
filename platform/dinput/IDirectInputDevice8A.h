// One input device (the keyboard or a joypad), reference counted. On
// Windows it is the system's IDirectInputDevice8A (DInputTypes.h brings it
// in), which has no ButtonLabel: see DeviceButtonLabel in DirectInput8Create.h.
#pragma once

#include "platform/dinput/DInputTypes.h"

#ifndef _WIN32

class IDirectInputDevice8A {
public:
    /// Adds a reference; returns the new count.
    virtual ULONG AddRef() = 0;
    /// Gives a reference back; the device is destroyed with the last one.
    /// Returns the remaining count.
    virtual ULONG Release() = 0;

    /// Fills caps (whose dwSize must be sizeof(DIDEVCAPS)): device type,
    /// number of axes, buttons and hats. DIERR_INVALIDPARAM for a wrong size
    /// or a null pointer.
    virtual HRESULT GetCapabilities(DIDEVCAPS* caps) = 0;

    /// Calls callback once per object matching the DIDFT_ type bits in
    /// flags (DIDFT_AXIS: once per axis) until it returns DIENUM_STOP.
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                                DWORD flags) = 0;

    /// DIPROP_RANGE (a DIPROPRANGE addressed DIPH_BYID or DIPH_DEVICE) sets the
    /// range that axis values are scaled to; DIPROP_AXISMODE (a DIPROPDWORD,
    /// DIPH_DEVICE) selects absolute or relative axes. DIERR_INVALIDPARAM for
    /// a malformed header, DIERR_UNSUPPORTED for another property.
    virtual HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) = 0;

    /// Starts or stops delivering input. Acquiring an acquired device is DI_NOEFFECT.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;

    /// Copies the present state: 256 bytes for the keyboard format, a
    /// DIJOYSTATE (80 bytes) for the joystick format. DIERR_NOTACQUIRED when not
    /// acquired, DIERR_INPUTLOST when the device went away, DIERR_INVALIDPARAM
    /// when size does not match the data format.
    virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;

    /// Selects c_dfDIKeyboard or c_dfDIJoystick. DIERR_INVALIDPARAM otherwise.
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;

    /// Records the window and the DISCL_ flags the device cooperates with.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;

    /// Refreshes a polled device's state. DI_NOEFFECT when nothing needs
    /// polling; DIERR_NOTACQUIRED or DIERR_INPUTLOST on failure.
    virtual HRESULT Poll() = 0;

    /// Not a call of the Windows interface, which has no such notion: the
    /// name printed on button `button` (0-based, as the state numbers it) of
    /// a pad read as a game controller, UTF-8 ("A", "×"). Null for a button
    /// without a known name, for every button of a plain pad and for a
    /// device without buttons. Needs no acquisition; never fails.
    virtual const char* ButtonLabel(DWORD button) = 0;

protected:
    ~IDirectInputDevice8A() = default;  // destroyed only through Release
};

using LPDIRECTINPUTDEVICE8A = IDirectInputDevice8A*;

#endif  // !_WIN32
