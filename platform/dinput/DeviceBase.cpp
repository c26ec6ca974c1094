// Reference counting, data format, cooperative level and acquisition shared
// by every device of the layer.
#include "platform/dinput/DeviceBase.h"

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

HRESULT DeviceBase::SetDataFormat(const DIDATAFORMAT* format) {
    if (format == nullptr || format->dwSize != sizeof(DIDATAFORMAT) ||
        format->dwDataSize != data_size_)
        return DIERR_INVALIDPARAM;
    format_set_ = true;
    return DI_OK;
}

HRESULT DeviceBase::SetCooperativeLevel(HWND, DWORD flags) {
    const DWORD exclusivity = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD focus = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    const DWORD known = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND;
    if ((flags & ~known) != 0) return DIERR_INVALIDPARAM;
    if (exclusivity != DISCL_EXCLUSIVE && exclusivity != DISCL_NONEXCLUSIVE)
        return DIERR_INVALIDPARAM;
    if (focus != DISCL_FOREGROUND && focus != DISCL_BACKGROUND) return DIERR_INVALIDPARAM;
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
