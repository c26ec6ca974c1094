// The numbers the SDL backend gives pads under each runtime, end to end with
// SDL's virtual pads: a PlayStation pad in its own HID order where Wine reads
// it through hidraw, Steam's gamepad in its place under Steam Input, a
// joystick without axes hidden before Wine 10.9, and the order Wine's
// DirectInput offers several pads in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dinput/DirectInput8Create.h"
#include "tests/dinput/VirtualPads.h"
#include "tests/dinput/WineEnvironment.h"

namespace {

// The buttons SDL maps for a virtual PlayStation pad: A .. d-pad right (bits
// 0..14) and the mute button (MISC1, 15); the pad's own buttons follow the
// bits' order. (SDL 2.26 maps no touchpad click for a virtual pad.)
constexpr Uint32 kPlayStationButtons = 0xFFFFu;
constexpr int kMuteButton = SDL_CONTROLLER_BUTTON_MISC1;

// A virtual trigger's raw axis runs -32768 (released, where SDL starts it)
// to 32767; SDL reports it as 0..32767.
constexpr Sint16 RawTrigger(int travel) { return static_cast<Sint16>(travel * 2 - 32768); }

std::unique_ptr<VirtualPad> PlayStationPad(Uint16 product) {
    SDL_VirtualJoystickDesc desc = GameControllerDesc(kPlayStationButtons, "PlayStation pad");
    desc.vendor_id = 0x054C;
    desc.product_id = product;
    return std::make_unique<VirtualPad>(desc);
}

class RuntimeNumbersTest : public OnePadTest {
protected:
    void Choose(RuntimeChoice choice) { DInputSetRuntimeChoice(choice); }
    // The game's buttons held while SDL's `button` is down.
    std::vector<int> HeldWith(VirtualPad& pad, int button) {
        pad.Button(button, true);
        const std::vector<int> held = Held();
        pad.Button(button, false);
        return held;
    }

    DefaultWineEnvironment wine_;
};

TEST_F(RuntimeNumbersTest, DualShock4ThroughHidrawHasItsReportsOrder) {
    Choose(RuntimeChoice::Wine9_1To10_8);
    const auto pad = PlayStationPad(0x09CC);
    ASSERT_NO_FATAL_FAILURE(Open());
    const DIDEVCAPS caps = Caps();
    EXPECT_EQ(caps.dwButtons, 14u);
    EXPECT_EQ(caps.dwAxes, 6u);
    EXPECT_EQ(caps.dwPOVs, 1u);
    // SDL's A is the cross, the report's second button; its X the square, the first.
    EXPECT_EQ(HeldWith(*pad, SDL_CONTROLLER_BUTTON_A), std::vector<int>{1});
    EXPECT_EQ(HeldWith(*pad, SDL_CONTROLLER_BUTTON_X), std::vector<int>{0});
    EXPECT_EQ(HeldWith(*pad, SDL_CONTROLLER_BUTTON_BACK), std::vector<int>{8});
    EXPECT_EQ(HeldWith(*pad, SDL_CONTROLLER_BUTTON_GUIDE), std::vector<int>{12});
    EXPECT_EQ(HeldWith(*pad, kMuteButton), std::vector<int>{});  // a DualSense's only
    EXPECT_STREQ(device_->ButtonLabel(0), "□");
    EXPECT_STREQ(device_->ButtonLabel(6), "L2");
    EXPECT_STREQ(device_->ButtonLabel(13), "Touchpad");
    EXPECT_EQ(device_->ButtonLabel(14), nullptr);
}

TEST_F(RuntimeNumbersTest, TriggersAreButtonsPastAQuarterOfTheirTravel) {
    Choose(RuntimeChoice::Wine10_9AndNewer);
    const auto pad = PlayStationPad(0x05C4);
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Press {
        int axis;
        Sint16 value;
        std::vector<int> held;
    };
    for (const Press& press : {Press{SDL_CONTROLLER_AXIS_TRIGGERLEFT, RawTrigger(5000), {}},
                               Press{SDL_CONTROLLER_AXIS_TRIGGERLEFT, RawTrigger(20000), {6}},
                               Press{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, RawTrigger(32767), {7}}}) {
        pad->Axis(press.axis, press.value);
        EXPECT_EQ(Held(), press.held) << "axis " << press.axis << " at " << press.value;
        pad->Axis(press.axis, RawTrigger(0));
    }
}

TEST_F(RuntimeNumbersTest, DualSenseAddsMuteAsFifteenth) {
    Choose(RuntimeChoice::ProtonNoSteamInput);
    const auto pad = PlayStationPad(0x0CE6);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Caps().dwButtons, 15u);
    EXPECT_EQ(HeldWith(*pad, kMuteButton), std::vector<int>{14});
    EXPECT_STREQ(device_->ButtonLabel(8), "Create");
    EXPECT_STREQ(device_->ButtonLabel(14), "Mute");
}

TEST_F(RuntimeNumbersTest, SteamInputShowsSteamsGamepad) {
    Choose(RuntimeChoice::ProtonSteamInput);
    const auto pad = PlayStationPad(0x0CE6);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Caps().dwButtons, 10u);
    EXPECT_EQ(HeldWith(*pad, SDL_CONTROLLER_BUTTON_A), std::vector<int>{0});
    EXPECT_EQ(HeldWith(*pad, SDL_CONTROLLER_BUTTON_GUIDE), std::vector<int>{});
    EXPECT_STREQ(device_->ButtonLabel(0), "×");
}

struct HiddenCase {
    const char* name;
    RuntimeChoice choice;
    bool offered;
};
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

class AxislessTest : public RuntimeNumbersTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(AxislessTest, AJoystickWithoutAxesIsOfferedFromWine10_9) {
    Choose(GetParam().choice);
    VirtualPad box(0, 12, 0);
    input_ = CreateInput();
    ASSERT_TRUE(input_);
    EXPECT_EQ(EnumGameControllers(*input_).size(), GetParam().offered ? 1u : 0u);
    PadRuntimeReport report;
    ASSERT_TRUE(DInputPadRuntime(report));
    if (GetParam().offered) {
        EXPECT_TRUE(report.hidden.empty());
    } else {
        ASSERT_EQ(report.hidden.size(), 1u);
        EXPECT_EQ(report.hidden[0].reason, HiddenReason::NoAxes);
    }
    EXPECT_EQ(report.choice, GetParam().choice);
}

INSTANTIATE_TEST_SUITE_P(
    Runtimes, AxislessTest,
    ::testing::Values(HiddenCase{"Wine9_0", RuntimeChoice::WineUpTo9_0, false},
                      HiddenCase{"Wine10_8", RuntimeChoice::Wine9_1To10_8, false},
                      HiddenCase{"Wine10_9", RuntimeChoice::Wine10_9AndNewer, true},
                      HiddenCase{"Proton10", RuntimeChoice::ProtonNoSteamInput, true}),
    [](const auto& param) { return std::string(param.param.name); });

// Wine's DirectInput offers pads by vendor and product id, not in the order
// they were plugged in.
TEST_F(RuntimeNumbersTest, PadsAreOfferedInWinesOrder) {
    const auto sony = PlayStationPad(0x09CC);
    SDL_VirtualJoystickDesc desc = GameControllerDesc(0x7FF, "Xbox pad");
    desc.vendor_id = 0x045E;
    desc.product_id = 0x028E;
    VirtualPad xbox(desc);
    VirtualPad plain(PlainPadDesc(2, 12, 0, "Plain pad", 0x0042));
    input_ = CreateInput();
    ASSERT_TRUE(input_);
    const auto offered = EnumGameControllers(*input_);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_STREQ(offered[0].tszProductName, "Xbox pad");
    EXPECT_STREQ(offered[1].tszProductName, "PlayStation pad");
    EXPECT_STREQ(offered[2].tszProductName, "Plain pad");
}

}  // namespace
