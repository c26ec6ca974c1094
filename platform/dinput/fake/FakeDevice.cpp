// The device objects of the joypad API double.
#include "platform/dinput/fake/FakeDevice.h"

#include <cstdio>
#include <cstring>

#include "platform/dinput/fake/FakeDirectInput.h"
#include "platform/dinput/fake/FakeUnit.h"

namespace sorvane::fake {
namespace {

std::string Format(const char* format, auto... values) {
    char text[128];
    std::snprintf(text, sizeof(text), format, values...);
    return text;
}

bool ValidCooperativeFlags(DWORD flags) {
    constexpr DWORD kKnown = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND;
    if ((flags & ~kKnown) != 0) return false;
    const bool one_sharing = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
    const bool one_focus = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
    return one_sharing && one_focus;
}

}  // namespace

FakeDevice::FakeDevice(FakeDirectInput& fake, FakeUnit& unit) : fake_(fake), unit_(unit) {
    ++unit_.references_;
    ++unit_.devices_created_;
}

const std::string& FakeDevice::Name() const { return unit_.Name(); }

bool FakeDevice::Alive(Call call) {
    if (references_ > 0) return true;
    fake_.Violation(Name() + "." + std::string(CallName(call)) + " after its last Release");
    return false;
}

ULONG FakeDevice::AddRef() {
    const auto entry = fake_.Record(Call::AddRef, Name());
    if (!Alive(Call::AddRef)) return static_cast<ULONG>(fake_.Answer(entry, 0));
    ++references_;
    ++unit_.references_;
    return static_cast<ULONG>(fake_.Answer(entry, static_cast<HRESULT>(references_)));
}

ULONG FakeDevice::Release() {
    const auto entry = fake_.Record(Call::Release, Name());
    if (!Alive(Call::Release)) return static_cast<ULONG>(fake_.Answer(entry, 0));
    --references_;
    --unit_.references_;
    // The last reference on a device gives up its acquisition.
    if (unit_.references_ == 0) unit_.acquired_ = false;
    return static_cast<ULONG>(fake_.Answer(entry, static_cast<HRESULT>(references_)));
}

HRESULT FakeDevice::GetCapabilities(DIDEVCAPS* caps) {
    const auto entry = fake_.Record(Call::GetCapabilities, Name(), {},
                                    caps ? Format("size=%u", caps->dwSize) : "null");
    if (!Alive(Call::GetCapabilities)) return fake_.Answer(entry, E_FAIL);
    const auto failure = fake_.TakeFailure(Call::GetCapabilities, Name());
    if (failure && FAILED(failure->result)) return fake_.Answer(entry, failure->result);
    HRESULT hr = DI_OK;
    if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) {
        hr = DIERR_INVALIDPARAM;
    } else {
        std::memset(caps, 0, sizeof(DIDEVCAPS));
        caps->dwSize = sizeof(DIDEVCAPS);
        unit_.FillCapabilities(*caps);
    }
    return fake_.Answer(entry, failure ? failure->result : hr);
}

HRESULT FakeDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                                DWORD flags) {
    const auto entry = fake_.Record(Call::EnumObjects, Name(), {}, Format("flags=%u", flags));
    if (!Alive(Call::EnumObjects)) return fake_.Answer(entry, E_FAIL);
    const auto failure = fake_.TakeFailure(Call::EnumObjects, Name());
    if (callback == nullptr) return fake_.Answer(entry, failure ? failure->result : DIERR_INVALIDPARAM);
    const bool failing = failure && FAILED(failure->result);
    int budget = failing ? failure->offered : -1;
    for (const DIDEVICEOBJECTINSTANCEA& object : unit_.Objects()) {
        if (flags != DIDFT_ALL && (DIDFT_GETTYPE(object.dwType) & flags & 0xFFu) == 0) continue;
        if (budget == 0) break;
        if (budget > 0) --budget;
        if (callback(&object, context) == DIENUM_STOP) break;
    }
    return fake_.Answer(entry, failure ? failure->result : DI_OK);
}

HRESULT FakeDevice::SetProperty(REFGUID property, const DIPROPHEADER* header) {
    const char* detail = property == DIPROP_RANGE      ? "Range"
                         : property == DIPROP_AXISMODE ? "AxisMode"
                                                       : "other";
    std::string arguments = "null";
    if (header != nullptr && property == DIPROP_RANGE && header->dwSize == sizeof(DIPROPRANGE)) {
        const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
        arguments = Format("obj=0x%X how=%u min=%d max=%d", header->dwObj, header->dwHow,
                           range->lMin, range->lMax);
    } else if (header != nullptr && property == DIPROP_AXISMODE &&
               header->dwSize == sizeof(DIPROPDWORD)) {
        const auto* mode = reinterpret_cast<const DIPROPDWORD*>(header);
        arguments = Format("obj=0x%X how=%u data=%u", header->dwObj, header->dwHow, mode->dwData);
    } else if (header != nullptr) {
        arguments = Format("size=%u", header->dwSize);
    }
    const auto entry = fake_.Record(Call::SetProperty, Name(), detail, std::move(arguments));
    if (!Alive(Call::SetProperty)) return fake_.Answer(entry, E_FAIL);
    const auto failure = fake_.TakeFailure(Call::SetProperty, Name());
    if (failure && FAILED(failure->result)) return fake_.Answer(entry, failure->result);
    const HRESULT hr = DoSetProperty(property, header);
    return fake_.Answer(entry, failure ? failure->result : hr);
}

HRESULT FakeDevice::DoSetProperty(REFGUID property, const DIPROPHEADER* header) {
    if (header == nullptr || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    if (property == DIPROP_RANGE) {
        if (header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
        return unit_.SetRange(*reinterpret_cast<const DIPROPRANGE*>(header));
    }
    if (property == DIPROP_AXISMODE) {
        if (header->dwSize != sizeof(DIPROPDWORD)) return DIERR_INVALIDPARAM;
        return unit_.SetAxisMode(*reinterpret_cast<const DIPROPDWORD*>(header));
    }
    return DIERR_UNSUPPORTED;
}

HRESULT FakeDevice::Acquire() {
    const auto entry = fake_.Record(Call::Acquire, Name());
    if (!Alive(Call::Acquire)) return fake_.Answer(entry, E_FAIL);
    const auto failure = fake_.TakeFailure(Call::Acquire, Name());
    if (failure && FAILED(failure->result)) return fake_.Answer(entry, failure->result);
    HRESULT hr = DI_OK;
    if (!unit_.attached_) {
        hr = DIERR_INPUTLOST;
    } else if (unit_.data_size_ == 0) {
        hr = DIERR_INVALIDPARAM;
    } else if (unit_.acquired_) {
        hr = DI_NOEFFECT;
    } else {
        unit_.acquired_ = true;
    }
    return fake_.Answer(entry, failure ? failure->result : hr);
}

HRESULT FakeDevice::Unacquire() {
    const auto entry = fake_.Record(Call::Unacquire, Name());
    if (!Alive(Call::Unacquire)) return fake_.Answer(entry, E_FAIL);
    const auto failure = fake_.TakeFailure(Call::Unacquire, Name());
    if (failure && FAILED(failure->result)) return fake_.Answer(entry, failure->result);
    const HRESULT hr = unit_.acquired_ ? DI_OK : DI_NOEFFECT;
    unit_.acquired_ = false;
    return fake_.Answer(entry, failure ? failure->result : hr);
}

HRESULT FakeDevice::GetDeviceState(DWORD size, void* data) {
    const auto entry = fake_.Record(Call::GetDeviceState, Name(), {}, Format("size=%u", size));
    HRESULT hr = E_FAIL;
    if (Alive(Call::GetDeviceState)) {
        const auto failure = fake_.TakeFailure(Call::GetDeviceState, Name());
        if (failure && FAILED(failure->result)) {
            hr = failure->result;
        } else {
            hr = DoGetDeviceState(size, data);
            if (failure) hr = failure->result;
        }
    }
    // Only a buffer of the device's own state size is filled: a wrong size
    // says nothing reliable about the buffer.
    if (FAILED(hr) && data != nullptr && size == unit_.NativeDataSize())
        std::memset(data, FakeDirectInput::kFailedReadFill, size);
    return fake_.Answer(entry, hr);
}

HRESULT FakeDevice::DoGetDeviceState(DWORD size, void* data) {
    if (data == nullptr) return DIERR_INVALIDPARAM;
    if (!unit_.attached_) {
        unit_.acquired_ = false;
        return DIERR_INPUTLOST;
    }
    if (!unit_.acquired_) return DIERR_NOTACQUIRED;
    if (size != unit_.data_size_) return DIERR_INVALIDPARAM;
    unit_.ReadState(data);
    return DI_OK;
}

HRESULT FakeDevice::SetDataFormat(const DIDATAFORMAT* format) {
    const auto entry = fake_.Record(Call::SetDataFormat, Name(), {},
                                    format ? Format("size=%u", format->dwDataSize) : "null");
    if (!Alive(Call::SetDataFormat)) return fake_.Answer(entry, E_FAIL);
    const auto failure = fake_.TakeFailure(Call::SetDataFormat, Name());
    if (failure && FAILED(failure->result)) return fake_.Answer(entry, failure->result);
    HRESULT hr = DI_OK;
    if (format == nullptr || format->dwDataSize != unit_.NativeDataSize()) {
        hr = DIERR_INVALIDPARAM;
    } else {
        unit_.data_size_ = format->dwDataSize;
    }
    return fake_.Answer(entry, failure ? failure->result : hr);
}

HRESULT FakeDevice::SetCooperativeLevel(HWND window, DWORD flags) {
    const auto entry =
        fake_.Record(Call::SetCooperativeLevel, Name(), {}, Format("flags=%u", flags));
    if (!Alive(Call::SetCooperativeLevel)) return fake_.Answer(entry, E_FAIL);
    const auto failure = fake_.TakeFailure(Call::SetCooperativeLevel, Name());
    if (failure && FAILED(failure->result)) return fake_.Answer(entry, failure->result);
    HRESULT hr = DI_OK;
    if (!ValidCooperativeFlags(flags)) {
        hr = DIERR_INVALIDPARAM;
    } else {
        unit_.cooperative_window_ = window;
        unit_.cooperative_flags_ = flags;
    }
    return fake_.Answer(entry, failure ? failure->result : hr);
}

HRESULT FakeDevice::Poll() {
    const auto entry = fake_.Record(Call::Poll, Name());
    if (!Alive(Call::Poll)) return fake_.Answer(entry, E_FAIL);
    const auto failure = fake_.TakeFailure(Call::Poll, Name());
    if (failure && FAILED(failure->result)) return fake_.Answer(entry, failure->result);
    HRESULT hr = DI_OK;
    if (!unit_.attached_) {
        unit_.acquired_ = false;
        hr = DIERR_INPUTLOST;
    } else if (!unit_.acquired_) {
        hr = DIERR_NOTACQUIRED;
    } else if (!unit_.Polled()) {
        hr = DI_NOEFFECT;
    }
    return fake_.Answer(entry, failure ? failure->result : hr);
}

}  // namespace sorvane::fake
