// The scripted devices of the joypad API double.
#include "platform/dinput/fake/FakeDevice.h"

#include <algorithm>

#include "platform/dinput/fake/FakeUnit.h"

namespace sorvane::fake {

FakeDevice::FakeDevice(IDirectInput8A& owner, FakeUnit& unit)
    : DeviceBase(owner, unit.NativeDataSize()), unit_(unit) {
    unit_.devices_.push_back(this);
}

FakeDevice::~FakeDevice() {
    auto& devices = unit_.devices_;
    if (!devices.empty() && devices.back() == this) {
        // The unit goes on reporting the settings its latest device had.
        unit_.data_size_ = FormatSet() ? DataSize() : 0;
        unit_.cooperative_window_ = CooperativeWindow();
        unit_.cooperative_flags_ = CooperativeFlags();
    }
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
}

void FakeDevice::FillCapabilities(DIDEVCAPS& caps) const { unit_.FillCapabilities(caps); }

bool FakeDevice::DescribeObject(std::size_t index, DIDEVICEOBJECTINSTANCEA& object) const {
    return unit_.DescribeObject(index, object);
}

bool FakeDevice::HasAxisProperties() const { return unit_.HasAxisProperties(); }

DWORD FakeDevice::AxisCount() const { return unit_.AxisCount(); }

void FakeDevice::SetAxisRange(DWORD axis, AxisRange range) { unit_.SetAxisRange(axis, range); }

HRESULT FakeDevice::SetAxisMode(DWORD mode) { return unit_.SetAxisMode(mode); }

HRESULT FakeDevice::PrepareAcquire() { return unit_.Attached() ? DI_OK : DIERR_INPUTLOST; }

HRESULT FakeDevice::CheckDevice(bool) {
    if (unit_.Attached()) return DI_OK;
    DropAcquisition();
    return DIERR_INPUTLOST;
}

HRESULT FakeDevice::PollAnswer() { return unit_.Polled() ? DI_OK : DI_NOEFFECT; }

void FakeDevice::ReadState(void* data) { unit_.ReadState(data); }

const char* FakeDevice::LabelOfButton(DWORD button) const { return unit_.ButtonLabel(button); }

}  // namespace sorvane::fake
