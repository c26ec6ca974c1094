// The keyboard of the joypad API double: 256 key bytes in DirectInput key
// codes that a test sets between polls. It is independent of the keys the
// window layer feeds to the real backend.
#pragma once

#include <array>
#include <cstdint>

#include "platform/dinput/DInputTypes.h"
#include "platform/dinput/fake/FakeUnit.h"

namespace sorvane::fake {

class FakeKeyboard final : public FakeUnit {
public:
    FakeKeyboard();

    /// Key `dik` held (0x80) or released (0x00); returns the keyboard for chaining.
    FakeKeyboard& SetKey(uint8_t dik, bool down);
    /// The raw byte of a key (only the high bit means "held").
    FakeKeyboard& SetKeyByte(uint8_t dik, BYTE value);
    /// Every key released.
    FakeKeyboard& ReleaseAllKeys();
    /// The 256 bytes the next successful read reports.
    const std::array<uint8_t, 256>& Keys() const { return keys_; }

private:
    DWORD NativeDataSize() const override { return 256; }
    void ReadState(void* data) override;
    void FillCapabilities(DIDEVCAPS& caps) const override;
    // The keyboard offers no objects and has no axes: the input code never
    // asks it for any.
    bool DescribeObject(std::size_t, DIDEVICEOBJECTINSTANCEA&) const override { return false; }
    bool HasAxisProperties() const override { return false; }
    DWORD AxisCount() const override { return 0; }
    void SetAxisRange(DWORD, ::AxisRange) override {}
    HRESULT SetAxisMode(DWORD) override { return DIERR_UNSUPPORTED; }
    bool Polled() const override { return false; }

    std::array<uint8_t, 256> keys_{};
};

}  // namespace sorvane::fake
