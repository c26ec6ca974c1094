// The input system object: enumerates devices and creates them. On Windows
// it is the system's IDirectInput8A (DInputTypes.h brings it in).
#pragma once

#include "platform/dinput/DInputTypes.h"
#include "platform/dinput/IDirectInputDevice8A.h"

#ifndef _WIN32

class IDirectInput8A {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    /// Creates the device named by guid (GUID_SysKeyboard, or the guidInstance
    /// of an enumerated game controller) and stores it, with one reference, in
    /// *device. outer must be null (DIERR_NOAGGREGATION otherwise).
    /// DIERR_DEVICENOTREG for an unknown or detached device; *device is then null.
    virtual HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void* outer) = 0;

    /// Calls callback once per device of the class (DI8DEVCLASS_GAMECTRL:
    /// game controllers) until it returns DIENUM_STOP. DIEDFL_ATTACHEDONLY
    /// limits it to attached devices.
    virtual HRESULT EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback,
                                void* context, DWORD flags) = 0;

protected:
    ~IDirectInput8A() = default;  // destroyed only through Release
};

using LPDIRECTINPUT8A = IDirectInput8A*;

#endif  // !_WIN32
