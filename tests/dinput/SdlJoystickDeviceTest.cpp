// A joypad device over an SDL virtual pad: capabilities, objects, ranges and
// the state it reads, and what it answers to calls out of order.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "tests/dinput/VirtualPads.h"

namespace {

class JoystickDeviceTest : public SdlPadTest {
protected:
    // Attaches one pad and opens it the way the input code does.
    void Open(int axes, int buttons, int hats) {
        pad_ = std::make_unique<VirtualPad>(axes, buttons, hats);
        ASSERT_TRUE(pad_->Attached());
        input_ = CreateInput();
        ASSERT_TRUE(input_);
        const auto offered = EnumGameControllers(*input_);
        ASSERT_EQ(offered.size(), 1u);
        instance_ = offered[0].guidInstance;
        device_ = OpenPad(*input_, instance_);
        ASSERT_TRUE(device_);
    }

    // Attaches one pad and creates its device with nothing set up yet, for
    // the tests of what happens before the input code's set-up.
    void Create(int axes, int buttons, int hats) {
        pad_ = std::make_unique<VirtualPad>(axes, buttons, hats);
        input_ = CreateInput();
        ASSERT_TRUE(input_);
        const auto offered = EnumGameControllers(*input_);
        ASSERT_EQ(offered.size(), 1u);
        IDirectInputDevice8A* raw = nullptr;
        ASSERT_EQ(input_->CreateDevice(offered[0].guidInstance, &raw, nullptr), DI_OK);
        device_.reset(raw);
    }

    DIJOYSTATE Read() {
        DIJOYSTATE state{};
        EXPECT_EQ(ReadPad(*device_, state), DI_OK);
        return state;
    }

    std::unique_ptr<VirtualPad> pad_;
    InputRef input_;
    GUID instance_{};
    DeviceRef device_;
};

// --- capabilities -----------------------------------------------------------

struct CapsCase {
    const char* name;
    int axes, buttons, hats;
    DWORD want_axes, want_buttons, want_povs;
};
void PrintTo(const CapsCase& c, std::ostream* os) { *os << c.name; }

class CapabilitiesTest : public JoystickDeviceTest,
                         public ::testing::WithParamInterface<CapsCase> {};

TEST_P(CapabilitiesTest, ReportsThePadsCounts) {
    const CapsCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(c.axes, c.buttons, c.hats));
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    ASSERT_EQ(device_->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwAxes, c.want_axes);
    EXPECT_EQ(caps.dwButtons, c.want_buttons);
    EXPECT_EQ(caps.dwPOVs, c.want_povs);
    EXPECT_EQ(caps.dwDevType, DI8DEVTYPE_GAMEPAD);
    EXPECT_EQ(caps.dwFlags & DIDC_ATTACHED, DIDC_ATTACHED);
}

INSTANTIATE_TEST_SUITE_P(
    Pads, CapabilitiesTest,
    ::testing::Values(CapsCase{"Small", 2, 4, 0, 2, 4, 0}, CapsCase{"Typical", 6, 12, 1, 6, 12, 1},
                      CapsCase{"ThirtyTwoButtons", 2, 32, 0, 2, 32, 0},
                      // More than 32 buttons are counted, though only 32 fit the state.
                      CapsCase{"FortyButtons", 2, 40, 0, 2, 40, 0},
                      // Axes and hats beyond the state's eight and four are not offered.
                      CapsCase{"TooManyAxesAndHats", 10, 2, 6, 8, 2, 4}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(JoystickDeviceTest, CapabilitiesNeedTheRightSize) {
    ASSERT_NO_FATAL_FAILURE(Open(2, 2, 0));
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps - 4;
    EXPECT_EQ(device_->GetCapabilities(&caps), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->GetCapabilities(nullptr), DIERR_INVALIDPARAM);
}

// --- objects ----------------------------------------------------------------

std::vector<DIDEVICEOBJECTINSTANCEA> EnumObjects(IDirectInputDevice8A& device, DWORD flags) {
    std::vector<DIDEVICEOBJECTINSTANCEA> objects;
    EXPECT_EQ(
        device.EnumObjects(
            [](const DIDEVICEOBJECTINSTANCEA* object, void* context) -> BOOL {
                static_cast<std::vector<DIDEVICEOBJECTINSTANCEA>*>(context)->push_back(*object);
                return DIENUM_CONTINUE;
            },
            &objects, flags),
        DI_OK);
    return objects;
}

TEST_F(JoystickDeviceTest, AxisEnumerationGivesEachAxisItsTypeAndGuid) {
    ASSERT_NO_FATAL_FAILURE(Open(8, 3, 1));
    const auto axes = EnumObjects(*device_, DIDFT_AXIS);
    const GUID* kinds[] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,  &GUID_RxAxis,
                           &GUID_RyAxis, &GUID_RzAxis, &GUID_Slider, &GUID_Slider};
    ASSERT_EQ(axes.size(), 8u);
    for (DWORD i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(axes[i].dwType, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(i));
        EXPECT_TRUE(axes[i].guidType == *kinds[i]);
        EXPECT_EQ(axes[i].dwOfs, i * 4);
    }
}

TEST_F(JoystickDeviceTest, ObjectFlagsSelectButtonsAndHats) {
    ASSERT_NO_FATAL_FAILURE(Open(2, 3, 1));
    EXPECT_EQ(EnumObjects(*device_, DIDFT_BUTTON).size(), 3u);
    EXPECT_EQ(EnumObjects(*device_, DIDFT_POV).size(), 1u);
    EXPECT_EQ(EnumObjects(*device_, DIDFT_ALL).size(), 6u);
    const auto buttons = EnumObjects(*device_, DIDFT_BUTTON);
    EXPECT_EQ(buttons[2].dwType, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(2));
    EXPECT_EQ(buttons[2].dwOfs, offsetof(DIJOYSTATE, rgbButtons) + 2);
}

TEST_F(JoystickDeviceTest, AxisEnumerationStopsWhenAsked) {
    ASSERT_NO_FATAL_FAILURE(Open(4, 2, 0));
    int calls = 0;
    EXPECT_EQ(device_->EnumObjects(
                  [](const DIDEVICEOBJECTINSTANCEA*, void* context) -> BOOL {
                      ++*static_cast<int*>(context);
                      return DIENUM_STOP;
                  },
                  &calls, DIDFT_AXIS),
              DI_OK);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(device_->EnumObjects(nullptr, nullptr, DIDFT_AXIS), DIERR_INVALIDPARAM);
}

// --- state --------------------------------------------------------------------

struct AxisCase {
    const char* name;
    Sint16 raw;
    LONG scaled;
};
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class AxisScalingTest : public JoystickDeviceTest,
                        public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisScalingTest, EveryAxisReadsInTheRangeSet) {
    ASSERT_NO_FATAL_FAILURE(Open(8, 2, 0));
    for (int axis = 0; axis < 8; ++axis) pad_->Axis(axis, GetParam().raw);
    const DIJOYSTATE state = Read();
    const LONG axes[] = {state.lX,  state.lY,  state.lZ,           state.lRx,
                         state.lRy, state.lRz, state.rglSlider[0], state.rglSlider[1]};
    for (LONG value : axes) EXPECT_EQ(value, GetParam().scaled);
}

INSTANTIATE_TEST_SUITE_P(Extremes, AxisScalingTest,
                         ::testing::Values(AxisCase{"Min", -32768, -1000},
                                           AxisCase{"Max", 32767, 1000}, AxisCase{"Centre", 0, 0},
                                           AxisCase{"Fifth", 6554, 200},
                                           AxisCase{"NegativeFifth", -6554, -200}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(JoystickDeviceTest, RangeCanBeSetPerAxisByIdOrOffset) {
    ASSERT_NO_FATAL_FAILURE(Open(3, 2, 0));
    DIPROPRANGE range{};
    range.diph = {sizeof range, sizeof range.diph, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(1),
                  DIPH_BYID};
    range.lMin = 0;
    range.lMax = 100;
    ASSERT_EQ(device_->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    range.diph.dwObj = offsetof(DIJOYSTATE, lZ);
    range.diph.dwHow = DIPH_BYOFFSET;
    range.lMin = -10;
    range.lMax = 10;
    ASSERT_EQ(device_->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    for (int axis = 0; axis < 3; ++axis) pad_->Axis(axis, 32767);
    const DIJOYSTATE state = Read();
    EXPECT_EQ(state.lX, 1000);
    EXPECT_EQ(state.lY, 100);
    EXPECT_EQ(state.lZ, 10);
}

TEST_F(JoystickDeviceTest, DefaultRangeIsZeroTo65535) {
    ASSERT_NO_FATAL_FAILURE(Create(2, 2, 0));
    ASSERT_EQ(device_->SetDataFormat(&c_dfDIJoystick), DI_OK);
    ASSERT_EQ(device_->Acquire(), DI_OK);
    pad_->Axis(0, -32768);
    pad_->Axis(1, 32767);
    const DIJOYSTATE state = Read();
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 65535);
}

TEST_F(JoystickDeviceTest, PressedButtonsReadAs0x80) {
    ASSERT_NO_FATAL_FAILURE(Open(2, 40, 0));
    for (int button : {0, 3, 7, 31, 35}) pad_->Button(button, true);
    const DIJOYSTATE state = Read();
    for (int j = 0; j < 32; ++j) {
        const bool down = j == 0 || j == 3 || j == 7 || j == 31;
        EXPECT_EQ(state.rgbButtons[j], down ? 0x80 : 0x00) << "button " << j;
    }
    pad_->Button(3, false);
    EXPECT_EQ(Read().rgbButtons[3], 0x00);
}

TEST_F(JoystickDeviceTest, HatsReadAsHundredthsOfADegree) {
    ASSERT_NO_FATAL_FAILURE(Open(2, 2, 2));
    const struct {
        Uint8 hat;
        DWORD pov;
    } cases[] = {{SDL_HAT_CENTERED, DIJOFS_POV_CENTERED},
                 {SDL_HAT_UP, 0},
                 {SDL_HAT_RIGHTUP, 4500},
                 {SDL_HAT_RIGHT, 9000},
                 {SDL_HAT_RIGHTDOWN, 13500},
                 {SDL_HAT_DOWN, 18000},
                 {SDL_HAT_LEFTDOWN, 22500},
                 {SDL_HAT_LEFT, 27000},
                 {SDL_HAT_LEFTUP, 31500}};
    for (const auto& c : cases) {
        pad_->Hat(1, c.hat);
        const DIJOYSTATE state = Read();
        EXPECT_EQ(state.rgdwPOV[1], c.pov) << "hat " << int{c.hat};
        EXPECT_EQ(state.rgdwPOV[0], DIJOFS_POV_CENTERED);
        // Hats the pad does not have read as centred.
        EXPECT_EQ(state.rgdwPOV[2], DIJOFS_POV_CENTERED);
        EXPECT_EQ(state.rgdwPOV[3], DIJOFS_POV_CENTERED);
    }
}

TEST_F(JoystickDeviceTest, AxesThePadLacksReadZero) {
    ASSERT_NO_FATAL_FAILURE(Open(2, 2, 0));
    pad_->Axis(0, 32767);
    const DIJOYSTATE state = Read();
    EXPECT_EQ(state.lX, 1000);
    EXPECT_EQ(state.lZ, 0);
    EXPECT_EQ(state.rglSlider[1], 0);
}

TEST_F(JoystickDeviceTest, StateIsFreshWithoutPollOrEventLoop) {
    ASSERT_NO_FATAL_FAILURE(Open(2, 4, 0));
    pad_->Button(2, true);
    DIJOYSTATE state{};
    ASSERT_EQ(device_->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.rgbButtons[2], 0x80);
    // SDL's queue is not filled with joystick events nobody reads.
    pad_->Axis(0, 1234);
    ASSERT_EQ(ReadPad(*device_, state), DI_OK);
    SDL_PumpEvents();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED),
              0);
}

// --- call order and arguments -------------------------------------------------

TEST_F(JoystickDeviceTest, AcquisitionRules) {
    ASSERT_NO_FATAL_FAILURE(Create(2, 2, 0));
    DIJOYSTATE state{};

    EXPECT_EQ(device_->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
    EXPECT_EQ(device_->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
    EXPECT_EQ(device_->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->SetDataFormat(nullptr), DIERR_INVALIDPARAM);
    ASSERT_EQ(device_->SetDataFormat(&c_dfDIJoystick), DI_OK);
    EXPECT_EQ(device_->Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(device_->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);

    EXPECT_EQ(device_->Acquire(), DI_OK);
    EXPECT_EQ(device_->Acquire(), DI_NOEFFECT);
    EXPECT_TRUE(SUCCEEDED(device_->Poll()));
    EXPECT_EQ(device_->GetDeviceState(sizeof state - 1, &state), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->GetDeviceState(256, &state), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->GetDeviceState(sizeof state, nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(device_->GetDeviceState(sizeof state, &state), DI_OK);

    EXPECT_EQ(device_->Unacquire(), DI_OK);
    EXPECT_EQ(device_->Unacquire(), DI_NOEFFECT);
    EXPECT_EQ(device_->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
}

TEST_F(JoystickDeviceTest, CooperativeLevelNeedsOneOfEachPair) {
    ASSERT_NO_FATAL_FAILURE(Open(2, 2, 0));
    const struct {
        DWORD flags;
        HRESULT result;
    } cases[] = {{DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
                 {DISCL_EXCLUSIVE | DISCL_BACKGROUND, DI_OK},
                 {0, DIERR_INVALIDPARAM},
                 {DISCL_FOREGROUND, DIERR_INVALIDPARAM},
                 {DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
                 {DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
                 {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
                 {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | 0x100, DIERR_INVALIDPARAM}};
    int window = 0;
    for (const auto& c : cases)
        EXPECT_EQ(device_->SetCooperativeLevel(&window, c.flags), c.result) << c.flags;
}

TEST_F(JoystickDeviceTest, PropertiesRejectMalformedRequests) {
    ASSERT_NO_FATAL_FAILURE(Open(2, 2, 0));
    auto range = [](DWORD size, DWORD header, DWORD obj, DWORD how, LONG lo, LONG hi) {
        DIPROPRANGE r{};
        r.diph = {size, header, obj, how};
        r.lMin = lo;
        r.lMax = hi;
        return r;
    };
    const DWORD x = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(0);
    const struct {
        const char* name;
        DIPROPRANGE r;
        HRESULT result;
    } cases[] = {
        {"ok", range(24, 16, x, DIPH_BYID, -1000, 1000), DI_OK},
        {"short size", range(20, 16, x, DIPH_BYID, -1000, 1000), DIERR_INVALIDPARAM},
        {"header size", range(24, 12, x, DIPH_BYID, -1000, 1000), DIERR_INVALIDPARAM},
        {"empty range", range(24, 16, x, DIPH_BYID, 5, 5), DIERR_INVALIDPARAM},
        {"reversed range", range(24, 16, x, DIPH_BYID, 1000, -1000), DIERR_INVALIDPARAM},
        {"device with object", range(24, 16, x, DIPH_DEVICE, -1, 1), DIERR_INVALIDPARAM},
        {"unknown how", range(24, 16, x, 7, -1, 1), DIERR_INVALIDPARAM},
        {"absent axis", range(24, 16, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(2), DIPH_BYID, -1, 1),
         DIERR_OBJECTNOTFOUND},
        {"a button", range(24, 16, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(0), DIPH_BYID, -1, 1),
         DIERR_OBJECTNOTFOUND},
        {"odd offset", range(24, 16, 2, DIPH_BYOFFSET, -1, 1), DIERR_OBJECTNOTFOUND},
        {"offset past axes", range(24, 16, 8, DIPH_BYOFFSET, -1, 1), DIERR_OBJECTNOTFOUND},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device_->SetProperty(DIPROP_RANGE, &c.r.diph), c.result) << c.name;
    EXPECT_EQ(device_->SetProperty(DIPROP_RANGE, nullptr), DIERR_INVALIDPARAM);

    DIPROPDWORD mode{};
    mode.diph = {sizeof mode, sizeof mode.diph, 0, DIPH_DEVICE};
    mode.dwData = DIPROPAXISMODE_ABS;
    EXPECT_EQ(device_->SetProperty(DIPROP_AXISMODE, &mode.diph), DI_OK);
    mode.dwData = DIPROPAXISMODE_REL;
    EXPECT_EQ(device_->SetProperty(DIPROP_AXISMODE, &mode.diph), DIERR_UNSUPPORTED);
    mode.dwData = DIPROPAXISMODE_ABS;
    EXPECT_EQ(device_->SetProperty(GUID_XAxis, &mode.diph), DIERR_UNSUPPORTED);

    // A rejected range leaves the one set before in force.
    pad_->Axis(0, 32767);
    EXPECT_EQ(Read().lX, 1000);
}

}  // namespace
