// The system keyboard: its state is the set of keys the window layer fed in
// (KeyboardFeed.h), 256 bytes indexed by DIK_ key code. The rules of the
// calls are DeviceBase's.
#pragma once

#include "platform/dinput/DeviceBase.h"

class KeyboardDevice final : public DeviceBase {
public:
    /// Takes a reference on owner for the device's lifetime.
    explicit KeyboardDevice(IDirectInput8A& owner);

private:
    /// Device type DI8DEVTYPE_KEYBOARD, one button per key code (255), no
    /// axes or hats. The keys are not offered as objects, and the keyboard
    /// has no properties (DIERR_UNSUPPORTED). It needs no polling.
    void FillCapabilities(DIDEVCAPS& caps) const override;
    bool HasAxisProperties() const override { return false; }
    /// The held keys: 0x80 per held key, 0 otherwise.
    void ReadState(void* data) override;
};
