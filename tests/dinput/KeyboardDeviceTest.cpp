// The keyboard device reports exactly the keys the window layer fed in.
#include <gtest/gtest.h>

#include <array>

#include "platform/dinput/DIKeys.h"
#include "platform/dinput/KeyboardFeed.h"
#include "tests/dinput/VirtualPads.h"

namespace {

using KeyState = std::array<BYTE, 256>;

class KeyboardDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        DInputReleaseAllKeys();
        input_ = CreateInput();
        ASSERT_TRUE(input_);
        IDirectInputDevice8A* raw = nullptr;
        ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &raw, nullptr), DI_OK);
        keyboard_.reset(raw);
    }
    void TearDown() override { DInputReleaseAllKeys(); }

    void Prepare() {
        ASSERT_EQ(keyboard_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        ASSERT_EQ(keyboard_->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
                  DI_OK);
        ASSERT_EQ(keyboard_->Acquire(), DI_OK);
    }

    std::array<BYTE, 256> Read() {
        std::array<BYTE, 256> keys{};
        EXPECT_EQ(keyboard_->GetDeviceState(keys.size(), keys.data()), DI_OK);
        return keys;
    }

    InputRef input_;
    DeviceRef keyboard_;
};

TEST_F(KeyboardDeviceTest, ReportsTheFedKeysByKeyCode) {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    EXPECT_EQ(Read(), KeyState{});

    DInputFeedKey(DIK_LSHIFT, true);
    DInputFeedKey(DIK_UP, true);
    DInputFeedKey(0xFF, true);
    DInputFeedKey(0, true);  // no key code 0
    auto keys = Read();
    for (int k = 0; k < 256; ++k) {
        const bool held = k == DIK_LSHIFT || k == DIK_UP || k == 0xFF;
        EXPECT_EQ(keys[static_cast<std::size_t>(k)], held ? 0x80 : 0x00) << "key " << k;
    }

    DInputFeedKey(DIK_UP, false);
    DInputFeedKey(DIK_UP, false);  // a second release changes nothing
    keys = Read();
    EXPECT_EQ(keys[DIK_UP], 0x00);
    EXPECT_EQ(keys[DIK_LSHIFT], 0x80);

    DInputReleaseAllKeys();  // the window lost the focus
    EXPECT_EQ(Read(), KeyState{});
}

TEST_F(KeyboardDeviceTest, ExtendedKeysCarryTheHighBit) {
    EXPECT_EQ(DIK_UP, 0xC8);
    EXPECT_EQ(DIK_DOWN, 0xD0);
    EXPECT_EQ(DIK_LEFT, 0xCB);
    EXPECT_EQ(DIK_RIGHT, 0xCD);
    EXPECT_EQ(DIK_RCONTROL, DIK_LCONTROL | 0x80);
    EXPECT_EQ(DIK_NUMPADENTER, DIK_RETURN | 0x80);
    EXPECT_EQ(DIK_RMENU, DIK_LMENU | 0x80);
    EXPECT_EQ(DIK_UP & 0x7F, DIK_NUMPAD8);  // the cursor keys share the keypad's scan codes
}

TEST_F(KeyboardDeviceTest, CallsOutOfOrderAndBadArguments) {
    std::array<BYTE, 256> keys{};
    keys.fill(0x11);
    EXPECT_EQ(keyboard_->Acquire(), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard_->GetDeviceState(256, keys.data()), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard_->SetDataFormat(&c_dfDIJoystick), DIERR_INVALIDPARAM);
    ASSERT_EQ(keyboard_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    EXPECT_EQ(keyboard_->GetDeviceState(256, keys.data()), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard_->Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(keys[0], 0x11);  // untouched by the failed reads

    ASSERT_EQ(keyboard_->Acquire(), DI_OK);
    EXPECT_EQ(keyboard_->Poll(), DI_NOEFFECT);
    EXPECT_EQ(keyboard_->GetDeviceState(255, keys.data()), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard_->GetDeviceState(80, keys.data()), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard_->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM);

    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    ASSERT_EQ(keyboard_->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwDevType, DI8DEVTYPE_KEYBOARD);
    EXPECT_EQ(caps.dwAxes, 0u);
    caps.dwSize = 0;
    EXPECT_EQ(keyboard_->GetCapabilities(&caps), DIERR_INVALIDPARAM);

    DIPROPRANGE range{};
    range.diph = {sizeof range, sizeof range.diph, 0, DIPH_DEVICE};
    range.lMax = 1;
    EXPECT_EQ(keyboard_->SetProperty(DIPROP_RANGE, &range.diph), DIERR_UNSUPPORTED);
}

}  // namespace
