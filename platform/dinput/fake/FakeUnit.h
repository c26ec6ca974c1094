// What the joypad API double keeps about one input device (the keyboard or a
// game controller): whether it is plugged in, what its device objects were
// told (data format, cooperation, acquisition), and what a device of its
// kind has and reads. The keyboard and the controllers add their own state
// on top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dinput/AxisRange.h"
#include "platform/dinput/DInputTypes.h"

namespace sorvane::fake {

class FakeDevice;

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

    /// Whether one of its devices is acquired at the moment.
    bool Acquired() const;
    /// dwDataSize of the data format set through SetDataFormat on its latest
    /// device: 256 for the keyboard format, 80 for the joystick format, 0
    /// while none is set.
    DWORD DataSize() const;
    /// The window and DISCL_ flags of its latest device's latest successful
    /// SetCooperativeLevel (null and 0 before).
    HWND CooperativeWindow() const;
    DWORD CooperativeFlags() const;

    /// References held now on all device objects created for it.
    uint32_t References() const { return references_; }
    /// Device objects created for it so far.
    uint32_t DevicesCreated() const { return devices_created_; }

    // --- What a device of this kind has and reads (FakeDevice asks) ----------

    /// The size of its state: 256 for the keyboard, 80 for a controller.
    virtual DWORD NativeDataSize() const = 0;
    /// Copies the state a successful read reports (NativeDataSize bytes).
    virtual void ReadState(void* data) = 0;
    virtual void FillCapabilities(DIDEVCAPS& caps) const = 0;
    /// Object `index` (axes, then buttons, then hats); false past the last.
    virtual bool DescribeObject(std::size_t index, DIDEVICEOBJECTINSTANCEA& object) const = 0;
    virtual bool HasAxisProperties() const = 0;
    virtual DWORD AxisCount() const = 0;
    virtual void SetAxisRange(DWORD axis, ::AxisRange range) = 0;
    virtual HRESULT SetAxisMode(DWORD mode) = 0;
    /// Whether Poll does anything (DI_OK) or not (DI_NOEFFECT).
    virtual bool Polled() const = 0;
    /// The printed name of a button (IDirectInputDevice8A::ButtonLabel); none
    /// by default.
    virtual const char* ButtonLabel(DWORD) const { return nullptr; }

protected:
    FakeUnit(std::string name, const GUID& guid) : name_(std::move(name)), guid_(guid) {}

private:
    friend class FakeDevice;
    friend class RecordingDevice;

    std::string name_;
    GUID guid_;
    bool attached_ = true;
    // The live device objects, oldest first; the last one's settings are
    // what the accessors report, and kept once it is gone.
    std::vector<FakeDevice*> devices_;
    DWORD data_size_ = 0;
    HWND cooperative_window_ = nullptr;
    DWORD cooperative_flags_ = 0;
    uint32_t references_ = 0;
    uint32_t devices_created_ = 0;
};

}  // namespace sorvane::fake
