// A device of the joypad API double (internal to the double): the layer's
// own device contract (DeviceBase) over one scripted FakeUnit, exactly as
// SDL's joypads and the keyboard use it. It neither records calls nor
// injects failures; RecordingDevice, the object the caller holds, does.
#pragma once

#include "platform/dinput/DeviceBase.h"

namespace sorvane::fake {

class FakeUnit;

class FakeDevice final : public DeviceBase {
public:
    /// Registers with `unit` until destroyed; takes a reference on owner.
    FakeDevice(IDirectInput8A& owner, FakeUnit& unit);

    /// The unit was unplugged: the device is no longer acquired.
    void Drop() { DropAcquisition(); }

private:
    ~FakeDevice() override;

    void FillCapabilities(DIDEVCAPS& caps) const override;
    bool DescribeObject(std::size_t index, DIDEVICEOBJECTINSTANCEA& object) const override;
    bool HasAxisProperties() const override;
    DWORD AxisCount() const override;
    void SetAxisRange(DWORD axis, AxisRange range) override;
    HRESULT SetAxisMode(DWORD mode) override;
    /// A detached unit cannot be acquired.
    HRESULT PrepareAcquire() override;
    /// A detached unit is lost for every Poll and read (DIERR_INPUTLOST).
    HRESULT CheckDevice(bool reading) override;
    HRESULT PollAnswer() override;
    void ReadState(void* data) override;
    const char* LabelOfButton(DWORD button) const override;

    FakeUnit& unit_;
};

}  // namespace sorvane::fake
