// What the joypad API double keeps about one input device (the keyboard or a
// game controller): whether it is plugged in, and what its device objects
// were told (data format, cooperation, acquisition). The keyboard and the
// controllers add their own state on top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dinput/DInputTypes.h"

namespace sorvane::fake {

class FakeUnit {
public:
    virtual ~FakeUnit() = default;
    FakeUnit(const FakeUnit&) = delete;
    FakeUnit& operator=(const FakeUnit&) = delete;

    /// "Keyboard" or "Joypad<n>": the target of its calls in the call log.
    const std::string& Name() const { return name_; }
    /// What CreateDevice takes to create a device for it.
    const GUID& InstanceGuid() const { return guid_; }

    /// A detached device is not offered by an enumeration limited to attached
    /// devices and cannot be created; its existing device objects lose their
    /// acquisition, and Acquire, Poll and GetDeviceState answer DIERR_INPUTLOST
    /// until it is attached again. Attached from the start.
    void SetAttached(bool attached);
    bool Attached() const { return attached_; }

    /// Whether its devices are acquired at the moment.
    bool Acquired() const { return acquired_; }
    /// dwDataSize of the data format set through SetDataFormat: 256 for the
    /// keyboard format, 80 for the joystick format, 0 while none is set.
    DWORD DataSize() const { return data_size_; }
    /// The window and DISCL_ flags of the latest successful SetCooperativeLevel
    /// (null and 0 before).
    HWND CooperativeWindow() const { return cooperative_window_; }
    DWORD CooperativeFlags() const { return cooperative_flags_; }

    /// References held now on all device objects created for it.
    uint32_t References() const { return references_; }
    /// Device objects created for it so far.
    uint32_t DevicesCreated() const { return devices_created_; }

protected:
    FakeUnit(std::string name, const GUID& guid) : name_(std::move(name)), guid_(guid) {}

private:
    friend class FakeDevice;

    // What a device of this kind does; all devices of one unit share the
    // unit's state, a simplification no caller of ours can observe.
    virtual DWORD NativeDataSize() const = 0;
    virtual void ReadState(void* data) = 0;
    virtual void FillCapabilities(DIDEVCAPS& caps) const = 0;
    virtual std::vector<DIDEVICEOBJECTINSTANCEA> Objects() const = 0;
    virtual HRESULT SetRange(const DIPROPRANGE& range) = 0;
    virtual HRESULT SetAxisMode(const DIPROPDWORD& mode) = 0;
    virtual bool Polled() const = 0;

    std::string name_;
    GUID guid_;
    bool attached_ = true;
    bool acquired_ = false;
    DWORD data_size_ = 0;
    HWND cooperative_window_ = nullptr;
    DWORD cooperative_flags_ = 0;
    uint32_t references_ = 0;
    uint32_t devices_created_ = 0;
};

}  // namespace sorvane::fake
