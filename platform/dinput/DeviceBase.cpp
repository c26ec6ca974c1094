// The device contract shared by every backend of the layer.
#include "platform/dinput/DeviceBase.h"

#include <cstring>

DeviceBase::DeviceBase(IDirectInput8A& owner, DWORD data_size)
    : owner_(owner), data_size_(data_size) {
    owner_.AddRef();
}

DeviceBase::~DeviceBase() { owner_.Release(); }

ULONG DeviceBase::AddRef() { return ++references_; }

ULONG DeviceBase::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT DeviceBase::GetCapabilities(DIDEVCAPS* caps) {
    if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
    *caps = DIDEVCAPS{};
    caps->dwSize = sizeof(DIDEVCAPS);
    FillCapabilities(*caps);
    return DI_OK;
}

HRESULT DeviceBase::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                                DWORD flags) {
    if (callback == nullptr) return DIERR_INVALIDPARAM;
    const DWORD wanted = DIDFT_GETTYPE(flags);
    for (std::size_t index = 0;; ++index) {
        DIDEVICEOBJECTINSTANCEA object{};
        object.dwSize = sizeof object;
        if (!DescribeObject(index, object)) break;
        if (wanted != DIDFT_ALL && (DIDFT_GETTYPE(object.dwType) & wanted) == 0) continue;
        if (callback(&object, context) == DIENUM_STOP) break;
    }
    return DI_OK;
}

HRESULT DeviceBase::SetProperty(REFGUID property, const DIPROPHEADER* header) {
    if (header == nullptr || header->dwHeaderSize != sizeof(DIPROPHEADER))
        return DIERR_INVALIDPARAM;
    if (!HasAxisProperties()) return DIERR_UNSUPPORTED;
    if (property == DIPROP_RANGE) return SetRangeProperty(*header);
    if (property == DIPROP_AXISMODE) {
        if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE ||
            header->dwObj != 0)
            return DIERR_INVALIDPARAM;
        DIPROPDWORD mode;
        std::memcpy(&mode, header, sizeof mode);
        if (mode.dwData != DIPROPAXISMODE_ABS && mode.dwData != DIPROPAXISMODE_REL)
            return DIERR_INVALIDPARAM;
        return SetAxisMode(mode.dwData);
    }
    return DIERR_UNSUPPORTED;
}

HRESULT DeviceBase::SetRangeProperty(const DIPROPHEADER& header) {
    if (header.dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
    DIPROPRANGE range;
    std::memcpy(&range, &header, sizeof range);
    if (range.lMin >= range.lMax) return DIERR_INVALIDPARAM;
    const AxisRange value{range.lMin, range.lMax};
    DWORD axis = 0;
    switch (header.dwHow) {
        case DIPH_DEVICE:
            if (header.dwObj != 0) return DIERR_INVALIDPARAM;
            for (DWORD a = 0; a < AxisCount(); ++a) SetAxisRange(a, value);
            return DI_OK;
        case DIPH_BYID:
            if ((DIDFT_GETTYPE(header.dwObj) & DIDFT_AXIS) == 0) return DIERR_OBJECTNOTFOUND;
            axis = DIDFT_GETINSTANCE(header.dwObj);
            break;
        case DIPH_BYOFFSET:
            // The axes are the first eight LONGs of a DIJOYSTATE.
            if (header.dwObj % sizeof(LONG) != 0) return DIERR_OBJECTNOTFOUND;
            axis = header.dwObj / sizeof(LONG);
            break;
        default:
            return DIERR_INVALIDPARAM;
    }
    if (axis >= AxisCount()) return DIERR_OBJECTNOTFOUND;
    SetAxisRange(axis, value);
    return DI_OK;
}

HRESULT DeviceBase::SetDataFormat(const DIDATAFORMAT* format) {
    if (format == nullptr || format->dwSize != sizeof(DIDATAFORMAT) ||
        format->dwDataSize != data_size_)
        return DIERR_INVALIDPARAM;
    format_set_ = true;
    return DI_OK;
}

HRESULT DeviceBase::SetCooperativeLevel(HWND window, DWORD flags) {
    const DWORD exclusivity = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD focus = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    const DWORD known = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND;
    if ((flags & ~known) != 0) return DIERR_INVALIDPARAM;
    if (exclusivity != DISCL_EXCLUSIVE && exclusivity != DISCL_NONEXCLUSIVE)
        return DIERR_INVALIDPARAM;
    if (focus != DISCL_FOREGROUND && focus != DISCL_BACKGROUND) return DIERR_INVALIDPARAM;
    cooperative_window_ = window;
    cooperative_flags_ = flags;
    return DI_OK;
}

HRESULT DeviceBase::Acquire() {
    if (!format_set_) return DIERR_INVALIDPARAM;
    if (acquired_) return DI_NOEFFECT;
    const HRESULT hr = PrepareAcquire();
    if (FAILED(hr)) return hr;
    acquired_ = true;
    return DI_OK;
}

HRESULT DeviceBase::Unacquire() {
    if (!acquired_) return DI_NOEFFECT;
    acquired_ = false;
    return DI_OK;
}

HRESULT DeviceBase::GetDeviceState(DWORD size, void* data) {
    if (data == nullptr) return DIERR_INVALIDPARAM;
    if (!format_set_) return DIERR_NOTACQUIRED;
    if (size != data_size_) return DIERR_INVALIDPARAM;
    if (CheckDevice(true) != DI_OK) {
        DropAcquisition();
        ReadLostState(data);
        return DIERR_INPUTLOST;
    }
    if (!acquired_) return DIERR_NOTACQUIRED;
    ReadState(data);
    return DI_OK;
}

HRESULT DeviceBase::Poll() {
    const HRESULT presence = CheckDevice(false);
    if (presence != DI_OK) return presence;
    if (!acquired_) return DIERR_NOTACQUIRED;
    return PollAnswer();
}

bool DeviceBase::DescribeObject(std::size_t, DIDEVICEOBJECTINSTANCEA&) const { return false; }

void DeviceBase::SetAxisRange(DWORD, AxisRange) {}

HRESULT DeviceBase::SetAxisMode(DWORD mode) {
    return mode == DIPROPAXISMODE_ABS ? DI_OK : DIERR_UNSUPPORTED;
}

HRESULT DeviceBase::CheckDevice(bool) { return DI_OK; }

void DeviceBase::ReadLostState(void* data) { std::memset(data, 0, data_size_); }
