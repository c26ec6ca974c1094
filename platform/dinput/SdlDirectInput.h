// The input system object of the SDL backend: offers SDL's attached
// joysticks, and creates their devices and the keyboard's. Each live object
// keeps SDL's joystick subsystem started.
#pragma once

#include "platform/dinput/IDirectInput8A.h"

class SdlDirectInput final : public IDirectInput8A {
public:
    /// Starts SDL's joystick subsystem, reads the Wine prefix of the current
    /// directory (WinePrefix.h) and returns a new object with one reference; DIERR_NOTINITIALIZED
    /// when SDL cannot start it, DIERR_OUTOFMEMORY. *object is null on failure.
    static HRESULT Create(IDirectInput8A** object);

    /// Begins the slow part of the next Create, the start of SDL's joystick
    /// subsystem and the reading of the Wine prefix, on a thread of its own
    /// (SdlJoystickSubsystem::StartAhead) and returns at once; Create waits
    /// for it. Nothing while objects exist or such a start is under way.
    /// The current directory must stay as it is until Create.
    static void StartAhead();

    SdlDirectInput(const SdlDirectInput&) = delete;
    SdlDirectInput& operator=(const SdlDirectInput&) = delete;

    ULONG AddRef() override;
    /// Destroyed with the last reference (every device holds one); the last
    /// object of the process stops SDL's joystick subsystem.
    ULONG Release() override;

    /// GUID_SysKeyboard, or an instance GUID offered by EnumDevices.
    /// DIERR_INVALIDPARAM for a null device pointer, DIERR_NOAGGREGATION,
    /// DIERR_DEVICENOTREG for another GUID or a pad no longer attached,
    /// DIERR_OUTOFMEMORY. *device is null on failure.
    HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void* outer) override;

    /// DI8DEVCLASS_GAMECTRL: the attached joysticks in SDL's order (at most
    /// 64), each with an instance GUID that names that attachment of the pad.
    /// Every device offered is attached, so the flags change nothing. Pads
    /// plugged in or out during the callbacks are not offered / are skipped.
    /// The keyboard is created by GUID_SysKeyboard and never enumerated.
    /// DIERR_INVALIDPARAM for a null callback or another class.
    HRESULT EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback, void* context,
                        DWORD flags) override;

private:
    explicit SdlDirectInput(bool map_controllers) : map_controllers_(map_controllers) {}
    ~SdlDirectInput();

    ULONG references_ = 1;
    /// Whether the player's Wine prefix maps game controllers, read once
    /// when the object is created (WinePrefix.h): a new set-up reads it anew.
    const bool map_controllers_;
};
