// The device object a caller of the joypad API double holds.
#include "platform/dinput/fake/RecordingDevice.h"

#include <cstdio>
#include <cstring>

#include "platform/dinput/fake/FakeDirectInput.h"
#include "platform/dinput/fake/FakeUnit.h"

namespace sorvane::fake {
namespace {

// Forwards device calls to an inner device through FakeDirectInput::Intercept, giving it the kind
// of call, the unit's name, whether the inner device is still held, a lambda that makes the inner
// call, and text for the log. Most of the lambdas use inner_ unchecked, so they depend on
// Intercept not running them when that flag is false. AddRef and Release go through CountReference
// instead and keep the unit's own reference total in step. The last Release nulls inner_, which
// turns the flag false for later calls.
std::string Format(const char* format, auto... values) {
    char text[128];
    // Text longer than 127 characters is cut off here, since snprintf keeps the last byte for the
    // terminator.
    std::snprintf(text, sizeof(text), format, values...);
    return text;
}

// What a SetProperty call is about, for the call log.
std::string PropertyArguments(REFGUID property, const DIPROPHEADER* header) {
    if (header == nullptr) return "null";
    // The header is the first part of a larger struct, so its size must match before the whole
    // struct is copied out. A range of -1000 to 1000 on object 4 with how 1 gives "obj=0x4 how=1
    // min=-1000 max=1000".
    if (property == DIPROP_RANGE && header->dwSize == sizeof(DIPROPRANGE)) {
        DIPROPRANGE range;
        std::memcpy(&range, header, sizeof range);
        return Format("obj=0x%X how=%u min=%d max=%d", header->dwObj, header->dwHow, range.lMin,
                      range.lMax);
    }
    if (property == DIPROP_AXISMODE && header->dwSize == sizeof(DIPROPDWORD)) {
        DIPROPDWORD mode;
        std::memcpy(&mode, header, sizeof mode);
        return Format("obj=0x%X how=%u data=%u", header->dwObj, header->dwHow, mode.dwData);
    }
    // For another property, or a size that does not match, only the header's own size field is
    // read.
    return Format("size=%u", header->dwSize);
}

}  // namespace

RecordingDevice::RecordingDevice(FakeDirectInput& fake, FakeUnit& unit, IDirectInputDevice8A& inner)
    : fake_(fake), unit_(unit), inner_(&inner) {
    // Matches references_, which starts at 1 for the caller's reference.
    ++unit_.references_;
    ++unit_.devices_created_;
}

RecordingDevice::~RecordingDevice() {
    // Release nulls inner_ when it gives the reference back, so it is never given back twice.
    if (inner_ != nullptr) inner_->Release();
}

const std::string& RecordingDevice::Name() const { return unit_.Name(); }

ULONG RecordingDevice::AddRef() {
    const ULONG before = references_;
    const ULONG count = fake_.CountReference(Name(), references_, 1);
    // The unit's total moves only if CountReference really changed references_, so the two counts
    // cannot drift apart.
    if (references_ > before) ++unit_.references_;
    return count;
}

// Going from 1 to 0 lowers the unit's total by one and releases the inner device. A further call
// that leaves references_ at 0 does neither.
ULONG RecordingDevice::Release() {
    const ULONG before = references_;
    const ULONG count = fake_.CountReference(Name(), references_, -1);
    if (references_ < before) --unit_.references_;
    // The last reference takes the device, and so its acquisition, with it.
    if (references_ == 0 && inner_ != nullptr) {
        inner_->Release();
        inner_ = nullptr;
    }
    return count;
}

HRESULT RecordingDevice::GetCapabilities(DIDEVCAPS* caps) {
    // The log text is built before Intercept runs, so it shows the size the caller passed in.
    return fake_.Intercept(
        Call::GetCapabilities, Name(), inner_ != nullptr,
        [&](int) { return inner_->GetCapabilities(caps); }, {},
        caps ? Format("size=%u", caps->dwSize) : "null");
}

HRESULT RecordingDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                                     DWORD flags) {
    return fake_.Intercept(
        Call::EnumObjects, Name(), inner_ != nullptr,
        [&](int budget) {
            // The inner device gets the callback and context supplied by OfferAtMost, not the
            // caller's own, so that the budget from Intercept can limit the enumeration.
            return OfferAtMost(budget, callback, context, [&](auto offer, void* offer_context) {
                return inner_->EnumObjects(offer, offer_context, flags);
            });
        },
        {}, Format("flags=%u", flags));
}

HRESULT RecordingDevice::SetProperty(REFGUID property, const DIPROPHEADER* header) {
    // The detail comes from the property alone, so it is right even when the header is null.
    const char* detail = property == DIPROP_RANGE      ? "Range"
                         : property == DIPROP_AXISMODE ? "AxisMode"
                                                       : "other";
    return fake_.Intercept(
        Call::SetProperty, Name(), inner_ != nullptr,
        [&](int) { return inner_->SetProperty(property, header); }, detail,
        PropertyArguments(property, header));
}

HRESULT RecordingDevice::Acquire() {
    return fake_.Intercept(Call::Acquire, Name(), inner_ != nullptr,
                           [&](int) { return inner_->Acquire(); });
}

HRESULT RecordingDevice::Unacquire() {
    return fake_.Intercept(Call::Unacquire, Name(), inner_ != nullptr,
                           [&](int) { return inner_->Unacquire(); });
}

HRESULT RecordingDevice::GetDeviceState(DWORD size, void* data) {
    // The result is kept so that the fill below covers a failure Intercept returns itself as well
    // as one from the inner device.
    const HRESULT hr = fake_.Intercept(
        Call::GetDeviceState, Name(), inner_ != nullptr,
        [&](int) { return inner_->GetDeviceState(size, data); }, {}, Format("size=%u", size));
    // Only a buffer of the device's own state size is filled: a wrong size
    // says nothing reliable about the buffer.
    if (FAILED(hr) && data != nullptr && size == unit_.NativeDataSize())
        std::memset(data, FakeDirectInput::kFailedReadFill, size);
    return hr;
}

HRESULT RecordingDevice::SetDataFormat(const DIDATAFORMAT* format) {
    return fake_.Intercept(
        Call::SetDataFormat, Name(), inner_ != nullptr,
        [&](int) { return inner_->SetDataFormat(format); }, {},
        format ? Format("size=%u", format->dwDataSize) : "null");
}

HRESULT RecordingDevice::SetCooperativeLevel(HWND window, DWORD flags) {
    return fake_.Intercept(
        Call::SetCooperativeLevel, Name(), inner_ != nullptr,
        [&](int) { return inner_->SetCooperativeLevel(window, flags); }, {},
        Format("flags=%u", flags));
}

const char* RecordingDevice::ButtonLabel(DWORD button) {
    // This call bypasses Intercept, so it has to test inner_ itself.
    return inner_ != nullptr ? inner_->ButtonLabel(button) : nullptr;
}

HRESULT RecordingDevice::Poll() {
    return fake_.Intercept(Call::Poll, Name(), inner_ != nullptr,
                           [&](int) { return inner_->Poll(); });
}

}  // namespace sorvane::fake
