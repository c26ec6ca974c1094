// The scripted keyboard of the joypad API double.
#include "platform/dinput/fake/FakeKeyboard.h"

#include <cstring>

namespace sorvane::fake {

// Holds one byte per key, which the setters write and ReadState copies out whole.
FakeKeyboard::FakeKeyboard() : FakeUnit("Keyboard", GUID_SysKeyboard) {}

FakeKeyboard& FakeKeyboard::SetKey(uint8_t dik, bool down) {
    return SetKeyByte(dik, down ? 0x80 : 0);
}

FakeKeyboard& FakeKeyboard::SetKeyByte(uint8_t dik, BYTE value) {
    // A uint8_t index spans 0 to 255, so it fits the 256 entries without a check.
    keys_[dik] = value;
    return *this;
}

FakeKeyboard& FakeKeyboard::ReleaseAllKeys() {
    keys_.fill(0);
    return *this;
}

// Always writes 256 bytes, so data needs room for them.
void FakeKeyboard::ReadState(void* data) { std::memcpy(data, keys_.data(), keys_.size()); }

void FakeKeyboard::FillCapabilities(DIDEVCAPS& caps) const {
    caps.dwFlags = Attached() ? DIDC_ATTACHED : 0;
    caps.dwDevType = DI8DEVTYPE_KEYBOARD;
    caps.dwButtons = 128;
}

}  // namespace sorvane::fake
