// The system keyboard device.
#include "platform/dinput/KeyboardDevice.h"

#include <cstring>

#include "platform/dinput/KeyboardFeed.h"

namespace {
constexpr DWORD kKeyboardStateSize = 256;
}  // namespace

KeyboardDevice::KeyboardDevice(IDirectInput8A& owner) : DeviceBase(owner, kKeyboardStateSize) {}

HRESULT KeyboardDevice::GetCapabilities(DIDEVCAPS* caps) {
    if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
    *caps = DIDEVCAPS{};
    caps->dwSize = sizeof(DIDEVCAPS);
    caps->dwFlags = DIDC_ATTACHED;
    caps->dwDevType = DI8DEVTYPE_KEYBOARD;
    caps->dwButtons = kKeyboardStateSize - 1;  // key codes 1..255
    return DI_OK;
}

HRESULT KeyboardDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void*, DWORD) {
    return callback == nullptr ? DIERR_INVALIDPARAM : DI_OK;
}

HRESULT KeyboardDevice::SetProperty(REFGUID, const DIPROPHEADER* header) {
    return header == nullptr ? DIERR_INVALIDPARAM : DIERR_UNSUPPORTED;
}

HRESULT KeyboardDevice::GetDeviceState(DWORD size, void* data) {
    if (data == nullptr) return DIERR_INVALIDPARAM;
    if (!FormatSet()) return DIERR_NOTACQUIRED;
    if (size != DataSize()) return DIERR_INVALIDPARAM;
    if (!Acquired()) return DIERR_NOTACQUIRED;
    const auto& held = DInputHeldKeys();
    std::memcpy(data, held.data(), held.size());
    return DI_OK;
}

HRESULT KeyboardDevice::Poll() { return Acquired() ? DI_NOEFFECT : DIERR_NOTACQUIRED; }
