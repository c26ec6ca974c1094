// The system keyboard: its state is the set of keys the window layer fed in
// (KeyboardFeed.h), 256 bytes indexed by DIK_ key code.
#pragma once

#include "platform/dinput/DeviceBase.h"

class KeyboardDevice final : public DeviceBase {
public:
    /// Takes a reference on owner for the device's lifetime.
    explicit KeyboardDevice(IDirectInput8A& owner);

    /// Device type DI8DEVTYPE_KEYBOARD, one button per key code (255), no
    /// axes or hats. DIERR_INVALIDPARAM for a null pointer or a wrong dwSize.
    HRESULT GetCapabilities(DIDEVCAPS* caps) override;
    /// The keys are not offered as objects: DI_OK without a call back
    /// (DIERR_INVALIDPARAM for a null callback).
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                        DWORD flags) override;
    /// The keyboard has no properties: DIERR_UNSUPPORTED (DIERR_INVALIDPARAM
    /// for a null header).
    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override;
    /// Copies the held keys (0x80 per held key, 0 otherwise) into data.
    /// DIERR_INVALIDPARAM for null data or a size other than 256,
    /// DIERR_NOTACQUIRED when not acquired; data is then untouched.
    HRESULT GetDeviceState(DWORD size, void* data) override;
    /// The keyboard needs no polling: DI_NOEFFECT once acquired,
    /// DIERR_NOTACQUIRED before.
    HRESULT Poll() override;
};
