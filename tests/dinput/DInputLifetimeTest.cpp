// Entry points, backend selection, reference counting and the start and stop
// of SDL's joystick subsystem.
#include <gtest/gtest.h>

#include "platform/dinput/DInputBackend.h"
#include "platform/dinput/DirectInput8Create.h"
#include "tests/dinput/VirtualPads.h"

namespace {

bool JoysticksStarted() { return SDL_WasInit(SDL_INIT_JOYSTICK) != 0; }

TEST(EntryPointTest, JoyGetNumDevsAnswers16) { EXPECT_EQ(joyGetNumDevs(), 16u); }

TEST(EntryPointTest, CreateRejectsBadArguments) {
    int outer = 0;
    IDirectInput8A* input = reinterpret_cast<IDirectInput8A*>(1);
    const struct {
        const char* name;
        DWORD version;
        const GUID* riid;
        void* outer;
        HRESULT result;
    } cases[] = {
        {"old version", 0x0700, &IID_IDirectInput8A, nullptr, DIERR_INVALIDPARAM},
        {"other interface", DIRECTINPUT_VERSION, &GUID_SysKeyboard, nullptr, DIERR_INVALIDPARAM},
        {"aggregation", DIRECTINPUT_VERSION, &IID_IDirectInput8A, &outer, DIERR_NOAGGREGATION},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DirectInput8Create(nullptr, c.version, *c.riid, &input, c.outer), c.result)
            << c.name;
        EXPECT_EQ(input, nullptr) << c.name;
    }
    EXPECT_EQ(
        DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, nullptr, nullptr),
        DIERR_INVALIDPARAM);
}

// The subsystem runs while any object of the layer lives, whatever the order
// of the releases.
TEST(LifetimeTest, DevicesKeepTheInputObjectAndSdlAlive) {
    ASSERT_FALSE(JoysticksStarted()) << "another test left SDL's joystick subsystem running";
    IDirectInput8A* input = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &input, nullptr),
              DI_OK);
    EXPECT_TRUE(JoysticksStarted());
    IDirectInputDevice8A* keyboard = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);

    EXPECT_EQ(input->AddRef(), 3u);  // ours, the keyboard's, and this one
    EXPECT_EQ(input->Release(), 2u);
    EXPECT_EQ(input->Release(), 1u);  // the input object lives on for the keyboard
    EXPECT_TRUE(JoysticksStarted());

    EXPECT_EQ(keyboard->AddRef(), 2u);
    EXPECT_EQ(keyboard->Release(), 1u);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->Release(), 0u);
    EXPECT_FALSE(JoysticksStarted());
}

TEST(LifetimeTest, SubsystemRestartsForANewObject) {
    for (int round = 0; round < 2; ++round) {
        InputRef input = CreateInput();
        ASSERT_TRUE(input);
        EXPECT_TRUE(JoysticksStarted());
        input.reset();
        EXPECT_FALSE(JoysticksStarted());
    }
}

TEST_F(SdlPadTest, PadDeviceReleasedAfterItsInputObject) {
    VirtualPad pad(2, 2, 0);
    InputRef input = CreateInput();
    const auto offered = EnumGameControllers(*input);
    ASSERT_EQ(offered.size(), 1u);
    DeviceRef device = OpenPad(*input, offered[0].guidInstance);
    ASSERT_TRUE(device);
    input.reset();
    pad.Button(1, true);
    DIJOYSTATE state{};
    ASSERT_EQ(ReadPad(*device, state), DI_OK);
    EXPECT_EQ(state.rgbButtons[1], 0x80);
}

// A stand-in backend: DirectInput8Create and joyGetNumDevs follow the one installed.
class FailingBackend final : public DInputBackend {
public:
    HRESULT Create(HINSTANCE instance, IDirectInput8A** object) override {
        seen_instance = instance;
        *object = nullptr;
        return E_FAIL;
    }
    UINT JoyGetNumDevs() override { return 3; }
    HINSTANCE seen_instance = nullptr;
};

TEST(BackendTest, InstalledBackendServesTheEntryPointsUntilRemoved) {
    FailingBackend backend;
    DInputBackend* sdl = SetDInputBackend(&backend);
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(joyGetNumDevs(), 3u);
    int instance = 0;
    IDirectInput8A* input = reinterpret_cast<IDirectInput8A*>(1);
    EXPECT_EQ(
        DirectInput8Create(&instance, DIRECTINPUT_VERSION, IID_IDirectInput8A, &input, nullptr),
        E_FAIL);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(backend.seen_instance, &instance);
    // A backend that cannot tell never reports a change.
    EXPECT_FALSE(DInputDevicesChanged());

    EXPECT_EQ(SetDInputBackend(nullptr), &backend);
    EXPECT_EQ(joyGetNumDevs(), 16u);
    EXPECT_EQ(SetDInputBackend(nullptr), sdl);  // null restores SDL, which reports itself
}

}  // namespace
