// The numbers the game sees under Wine, through the real SDL backend: a pad
// SDL maps as a game controller becomes a 10-button gamepad in the game's
// order (the tables measured under Wine 8 with SDL 2.26), a plain pad keeps
// SDL's numbers, and a plain pad of 6 axes and 14 or more buttons shows only
// its buttons 0-9. Also the gamepad's axes, d-pad and printed button names.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/dinput/VirtualPads.h"
#include "tests/dinput/WineEnvironment.h"

namespace {

constexpr int kNever = -1;  // the game never sees this button

// The mapping the Linux xpad driver's layout gets from SDL's database.
constexpr const char* kXpadMapping =
    "a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,guide:b8,"
    "leftstick:b9,rightstick:b10,leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,"
    "righttrigger:a5,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,";

class GamepadTest : public OnePadTest {
protected:
    DefaultWineEnvironment wine_;  // no prefix: Wine's defaults
    std::unique_ptr<VirtualPad> pad_;
};

// --- the measured tables ------------------------------------------------------

struct TableCase {
    const char* name;
    std::function<std::unique_ptr<VirtualPad>()> attach;
    std::vector<int> game_button;  // per SDL button: the game's button, or kNever
    DWORD count;                   // the game's button count
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> Unchanged(int buttons) {
    std::vector<int> numbers;
    for (int i = 0; i < buttons; ++i) numbers.push_back(i);
    return numbers;
}

class GamepadTableTest : public GamepadTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(GamepadTableTest, EverySdlButtonReachesTheGamesButton) {
    const TableCase& c = GetParam();
    pad_ = c.attach();
    ASSERT_TRUE(pad_ && pad_->Attached()) << SDL_GetError();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Caps().dwButtons, c.count);
    for (std::size_t sdl = 0; sdl < c.game_button.size(); ++sdl) {
        SCOPED_TRACE("SDL button " + std::to_string(sdl));
        pad_->Button(static_cast<int>(sdl), true);
        const std::vector<int> want = c.game_button[sdl] == kNever
                                          ? std::vector<int>{}
                                          : std::vector<int>{c.game_button[sdl]};
        EXPECT_EQ(Held(), want);
        pad_->Button(static_cast<int>(sdl), false);
    }
    EXPECT_TRUE(Held().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Measured, GamepadTableTest,
    ::testing::Values(
        // back:b4, guide:b5, start:b6, leftstick:b7, rightstick:b8,
        // leftshoulder:b9, rightshoulder:b10.
        TableCase{
            "SdlAutomaticMapping",
            [] { return std::make_unique<VirtualPad>(6, 11, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER); },
            {0, 1, 2, 3, 6, kNever, 7, 8, 9, 4, 5},
            10},
        TableCase{"XpadLayoutMapping",
                  [] {
                      auto pad = std::make_unique<VirtualPad>(
                          PlainPadDesc(6, 11, 1, "Xpad layout", 0x0011));
                      EXPECT_TRUE(pad->AddMapping(kXpadMapping)) << SDL_GetError();
                      return pad;
                  },
                  {0, 1, 2, 3, 4, 5, 6, 7, kNever, 8, 9},
                  10},
        TableCase{"PlainTwelveButtonsTwoAxes",
                  [] { return std::make_unique<VirtualPad>(2, 12, 0); }, Unchanged(12), 12}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Shapes, GamepadTableTest,
    ::testing::Values(
        // A button mask: the pad's buttons follow the mask's bits, the d-pad
        // among them, and the d-pad is the game's hat, not buttons.
        TableCase{"ButtonMaskWithDpad",
                  [] {
                      Uint32 mask = 0;
                      for (int b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                    SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
                                    SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                    SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_MISC1})
                          mask |= 1u << b;
                      return std::make_unique<VirtualPad>(GameControllerDesc(mask, "Masked pad"));
                  },
                  // a b x y start lb rb dpup misc1
                  {0, 1, 2, 3, 7, 4, 5, kNever, kNever},
                  10},
        // Four buttons still make a 10-button gamepad.
        TableCase{
            "GameControllerWithFourButtons",
            [] { return std::make_unique<VirtualPad>(2, 4, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER); },
            {0, 1, 2, 3},
            10},
        TableCase{"SixAxesFourteenButtons",
                  [] { return std::make_unique<VirtualPad>(6, 14, 1); },
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, kNever, kNever, kNever, kNever},
                  10},
        TableCase{"SixAxesThirteenButtons", [] { return std::make_unique<VirtualPad>(6, 13, 0); },
                  Unchanged(13), 13},
        TableCase{"FiveAxesFourteenButtons", [] { return std::make_unique<VirtualPad>(5, 14, 0); },
                  Unchanged(14), 14},
        TableCase{"EightAxesSixteenButtons", [] { return std::make_unique<VirtualPad>(8, 16, 0); },
                  Unchanged(16), 16},
        TableCase{"PlainThreeButtons", [] { return std::make_unique<VirtualPad>(2, 3, 0); },
                  Unchanged(3), 3}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- axes, triggers and the d-pad ---------------------------------------------------

TEST_F(GamepadTest, GameControllerHasTheGamepadsObjects) {
    pad_ = std::make_unique<VirtualPad>(6, 15, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_NO_FATAL_FAILURE(Open());
    const DIDEVCAPS caps = Caps();
    EXPECT_EQ(caps.dwAxes, 5u);
    EXPECT_EQ(caps.dwPOVs, 1u);
    EXPECT_EQ(caps.dwButtons, 10u);

    std::vector<DIDEVICEOBJECTINSTANCEA> axes;
    device_->EnumObjects(
        [](const DIDEVICEOBJECTINSTANCEA* object, void* context) -> BOOL {
            static_cast<std::vector<DIDEVICEOBJECTINSTANCEA>*>(context)->push_back(*object);
            return DIENUM_CONTINUE;
        },
        &axes, DIDFT_AXIS);
    ASSERT_EQ(axes.size(), 5u);
    const GUID* kinds[] = {&GUID_XAxis, &GUID_YAxis, &GUID_ZAxis, &GUID_RxAxis, &GUID_RyAxis};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(axes[i].guidType == *kinds[i]) << i;

    // Rz is no axis of the gamepad.
    DIPROPRANGE range{};
    range.diph = {sizeof range, sizeof range.diph, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(5),
                  DIPH_BYID};
    range.lMin = -1;
    range.lMax = 1;
    EXPECT_EQ(device_->SetProperty(DIPROP_RANGE, &range.diph), DIERR_OBJECTNOTFOUND);
}

struct AxisCase {
    const char* name;
    // SDL's automatic mapping: 0 left x, 1 left y, 2 right x, 3 right y,
    // 4 left trigger, 5 right trigger (triggers rest at -32768).
    std::vector<std::pair<int, Sint16>> sdl_axes;
    LONG x, y, z, rx, ry;
};
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class GamepadAxisTest : public GamepadTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(GamepadAxisTest, SticksAndTriggersReadAsWineShowsThem) {
    const AxisCase& c = GetParam();
    pad_ = std::make_unique<VirtualPad>(6, 11, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_NO_FATAL_FAILURE(Open());
    for (const auto& [axis, value] : c.sdl_axes) pad_->Axis(axis, value);
    const DIJOYSTATE state = Read();
    EXPECT_EQ(state.lX, c.x);
    EXPECT_EQ(state.lY, c.y);
    EXPECT_EQ(state.lZ, c.z);
    EXPECT_EQ(state.lRx, c.rx);
    EXPECT_EQ(state.lRy, c.ry);
    EXPECT_EQ(state.lRz, 0);
}

// A full trigger moves Z by 255 * 128 of 32768 either way: 996 of 1000.
INSTANTIATE_TEST_SUITE_P(
    Axes, GamepadAxisTest,
    ::testing::Values(
        AxisCase{"AtRest", {{4, -32768}, {5, -32768}}, 0, 0, 0, 0, 0},
        AxisCase{"LeftStickUpLeft", {{0, -32768}, {1, -32768}}, -1000, -1000, 0, 0, 0},
        AxisCase{"RightStickDownRight", {{2, 32767}, {3, 32767}}, 0, 0, 0, 1000, 1000},
        AxisCase{"LeftTriggerPushesZUp", {{4, 32767}}, 0, 0, 996, 0, 0},
        AxisCase{"RightTriggerPushesZDown", {{5, 32767}}, 0, 0, -996, 0, 0},
        AxisCase{"BothTriggersCancel", {{4, 32767}, {5, 32767}}, 0, 0, 0, 0, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GamepadTest, DpadIsTheHat) {
    Uint32 mask = 0;
    for (int b :
         {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
          SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
        mask |= 1u << b;
    pad_ = std::make_unique<VirtualPad>(GameControllerDesc(mask, "Dpad pad"));
    ASSERT_NO_FATAL_FAILURE(Open());
    enum { kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };  // the pad's buttons
    const struct {
        std::vector<int> held;
        DWORD pov;
    } cases[] = {
        {{}, DIJOFS_POV_CENTERED}, {{kUp}, 0},       {{kUp, kRight}, 4500},   {{kRight}, 9000},
        {{kDown, kRight}, 13500},  {{kDown}, 18000}, {{kDown, kLeft}, 22500}, {{kLeft}, 27000},
        {{kUp, kLeft}, 31500}};
    for (const auto& c : cases) {
        for (int b : c.held) pad_->Button(b, true);
        const DIJOYSTATE state = Read();
        EXPECT_EQ(state.rgdwPOV[0], c.pov) << c.held.size();
        EXPECT_EQ(state.rgdwPOV[1], DIJOFS_POV_CENTERED);
        for (int j = 0; j < 32; ++j) EXPECT_EQ(state.rgbButtons[j], 0) << j;
        for (int b : c.held) pad_->Button(b, false);
    }
}

TEST_F(GamepadTest, SixAxesPadTakesTheGamepadsAxes) {
    pad_ = std::make_unique<VirtualPad>(6, 14, 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Caps().dwAxes, 5u);
    // Axes 2 and 5 are the triggers, 3 and 4 the right stick.
    pad_->Axis(2, 32767);
    pad_->Axis(5, -32768);
    pad_->Axis(3, -32768);
    pad_->Axis(4, 32767);
    pad_->Hat(0, SDL_HAT_LEFT);
    const DIJOYSTATE state = Read();
    EXPECT_EQ(state.lZ, 996);
    EXPECT_EQ(state.lRx, -1000);
    EXPECT_EQ(state.lRy, 1000);
    EXPECT_EQ(state.lRz, 0);
    EXPECT_EQ(state.rgdwPOV[0], 27000u);
}

// --- printed names ------------------------------------------------------------------

struct LabelCase {
    const char* name;
    std::function<std::unique_ptr<VirtualPad>()> attach;
    std::vector<const char*> labels;  // buttons 0..9; null: none
};
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<VirtualPad> ControllerOf(Uint16 vendor, Uint16 product) {
    SDL_VirtualJoystickDesc desc = GameControllerDesc(0x7FF, "Branded pad");  // A .. right shoulder
    desc.vendor_id = vendor;
    desc.product_id = product;
    return std::make_unique<VirtualPad>(desc);
}

class ButtonLabelTest : public GamepadTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ButtonLabelTest, ButtonsCarryThePadsPrintedNames) {
    const LabelCase& c = GetParam();
    pad_ = c.attach();
    ASSERT_TRUE(pad_->Attached()) << SDL_GetError();
    ASSERT_NO_FATAL_FAILURE(Open());
    for (DWORD b = 0; b < 10; ++b) {
        const char* label = device_->ButtonLabel(b);
        if (c.labels[b] == nullptr)
            EXPECT_EQ(label, nullptr) << b;
        else
            EXPECT_STREQ(label, c.labels[b]) << b;
    }
    EXPECT_EQ(device_->ButtonLabel(10), nullptr);
}

const std::vector<const char*> kXInputNames = {"A",  "B",    "X",     "Y",  "LB",
                                               "RB", "Back", "Start", "LS", "RS"};

INSTANTIATE_TEST_SUITE_P(
    Pads, ButtonLabelTest,
    ::testing::Values(LabelCase{"Xbox360", [] { return ControllerOf(0x045E, 0x028E); },
                                kXInputNames},
                      LabelCase{"OtherController",
                                [] {
                                    return std::make_unique<VirtualPad>(
                                        6, 11, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
                                },
                                kXInputNames},
                      LabelCase{"DualShock4",
                                [] { return ControllerOf(0x054C, 0x09CC); },
                                {"×", "○", "□", "△", "L1", "R1", "Share", "Options", "L3", "R3"}},
                      LabelCase{"DualSense",
                                [] { return ControllerOf(0x054C, 0x0CE6); },
                                {"×", "○", "□", "△", "L1", "R1", "Create", "Options", "L3", "R3"}},
                      LabelCase{"DualShock3",
                                [] { return ControllerOf(0x054C, 0x0268); },
                                {"×", "○", "□", "△", "L1", "R1", "Select", "Start", "L3", "R3"}},
                      LabelCase{"PlainPad", [] { return std::make_unique<VirtualPad>(2, 12, 0); },
                                std::vector<const char*>(10, nullptr)},
                      LabelCase{"SixAxesPad", [] { return std::make_unique<VirtualPad>(6, 14, 0); },
                                std::vector<const char*>(10, nullptr)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A game controller pulled out and plugged in again is read as one again.
TEST_F(GamepadTest, ReplugedControllerKeepsTheGamepadNumbers) {
    pad_ = std::make_unique<VirtualPad>(6, 11, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_NO_FATAL_FAILURE(Open());
    pad_->Unplug();
    DIJOYSTATE state{};
    EXPECT_EQ(ReadPad(*device_, state), DIERR_INPUTLOST);
    pad_ = std::make_unique<VirtualPad>(6, 11, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_EQ(device_->Acquire(), DI_OK);
    EXPECT_EQ(Caps().dwButtons, 10u);
    pad_->Button(9, true);  // left shoulder
    EXPECT_EQ(Held(), std::vector<int>{4});
    EXPECT_STREQ(device_->ButtonLabel(4), "LB");
}

}  // namespace
