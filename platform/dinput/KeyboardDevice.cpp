// The system keyboard device.
#include "platform/dinput/KeyboardDevice.h"

#include <cstring>

#include "platform/dinput/KeyboardFeed.h"

namespace {
constexpr DWORD kKeyboardStateSize = 256;
}  // namespace

KeyboardDevice::KeyboardDevice(IDirectInput8A& owner) : DeviceBase(owner, kKeyboardStateSize) {}

void KeyboardDevice::FillCapabilities(DIDEVCAPS& caps) const {
    caps.dwFlags = DIDC_ATTACHED;
    caps.dwDevType = DI8DEVTYPE_KEYBOARD;
    caps.dwButtons = kKeyboardStateSize - 1;  // key codes 1..255
}

void KeyboardDevice::ReadState(void* data) {
    const auto& held = DInputHeldKeys();
    std::memcpy(data, held.data(), held.size());
}
