// The table of how the game sees each kind of pad under each runtime: Wine
// before and after 9.1 (PlayStation pads through hidraw), 10.9 (joysticks
// without axes) and 10.13 (per-device hidraw keys), Proton with and without
// Steam Input, and the prefix's and the launch options' switches.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/dinput/PadPresentation.h"

namespace {

// --- pads -----------------------------------------------------------------------

PadFacts Xbox() { return {0x045e, 0x028e, true, 6, 11, true}; }
PadFacts DualShock4() { return {0x054c, 0x09cc, true, 6, 13, true}; }
PadFacts DualShock4Adapter() { return {0x054c, 0x0ba0, true, 6, 13, true}; }
PadFacts DualSense() { return {0x054c, 0x0ce6, true, 6, 13, true}; }
PadFacts DualSenseEdge() { return {0x054c, 0x0df2, true, 6, 13, true}; }
PadFacts DualSenseLocked() { return {0x054c, 0x0ce6, true, 6, 13, false}; }
PadFacts DualShock3() { return {0x054c, 0x0268, true, 6, 17, true}; }
PadFacts PlainPad() { return {0x1209, 0x0001, false, 2, 12, true}; }
PadFacts SixAxesPad() { return {0x1209, 0x0002, false, 6, 14, true}; }
PadFacts ButtonBox() { return {0x1209, 0x0003, false, 0, 12, true}; }
PadFacts AxislessController() { return {0x1209, 0x0004, true, 0, 4, true}; }

// --- runtimes -------------------------------------------------------------------

GameRuntime Wine(int major, int minor) {
    GameRuntime runtime;
    runtime.version = WineVersion{major, minor};
    return runtime;
}
GameRuntime WineUnknown() { return GameRuntime{}; }
GameRuntime WineMapOff(int major, int minor) {
    GameRuntime runtime = Wine(major, minor);
    runtime.bus.map_controllers = false;
    return runtime;
}
GameRuntime WineHidrawOff(int major, int minor) {
    GameRuntime runtime = Wine(major, minor);
    runtime.bus.disable_hidraw = true;
    return runtime;
}
GameRuntime WineEnableHidraw(int major, int minor) {
    GameRuntime runtime = Wine(major, minor);
    runtime.bus.enable_hidraw = {{0x1209, 0x0001}};
    return runtime;
}
GameRuntime WineDeviceRule(int major, int minor, std::int32_t product, bool hidraw) {
    GameRuntime runtime = Wine(major, minor);
    runtime.bus.devices = {{0x054c, product, hidraw}};
    return runtime;
}
GameRuntime Proton(int major, bool steam_input) {
    GameRuntime runtime = Wine(major, 0);
    runtime.kind = RuntimeKind::Proton;
    runtime.steam_input_ps = steam_input;
    return runtime;
}
GameRuntime ProtonLaunch(const char* enable, const char* disable) {
    GameRuntime runtime = Proton(9, false);
    runtime.proton_enable_hidraw = enable;
    runtime.proton_disable_hidraw = disable;
    return runtime;
}

// --- the table ------------------------------------------------------------------

struct ShowCase {
    const char* name;
    GameRuntime runtime;
    PadFacts pad;
    WinePadShape shape;
    HiddenReason hidden = HiddenReason::None;
    bool steam_virtual = false;
    bool unknown_layout = false;
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class PadPresentationTest : public ::testing::TestWithParam<ShowCase> {};

TEST_P(PadPresentationTest, ShowsThePadAsTheRuntimeDoes) {
    const ShowCase& c = GetParam();
    const PadPresentation shown = PresentPad(c.runtime, c.pad);
    EXPECT_EQ(shown.shape, c.shape);
    EXPECT_EQ(shown.hidden, c.hidden);
    EXPECT_EQ(shown.steam_virtual, c.steam_virtual);
    EXPECT_EQ(shown.unknown_hid_layout, c.unknown_layout);
}

using enum WinePadShape;
constexpr HiddenReason kNoAxes = HiddenReason::NoAxes;
constexpr HiddenReason kNode = HiddenReason::HidrawNode;

INSTANTIATE_TEST_SUITE_P(
    Table, PadPresentationTest,
    ::testing::Values(
        // Wine 8.0 and 9.0: everything through SDL.
        ShowCase{"Wine8Xbox", Wine(8, 0), Xbox(), GameController},
        ShowCase{"Wine8DualShock4", Wine(8, 0), DualShock4(), GameController},
        ShowCase{"Wine9_0DualSense", Wine(9, 0), DualSense(), GameController},
        ShowCase{"Wine8DualSenseLockedNode", Wine(8, 0), DualSenseLocked(), GameController},
        ShowCase{"Wine8PlainPad", Wine(8, 0), PlainPad(), Joystick},
        ShowCase{"Wine8SixAxesPad", Wine(8, 0), SixAxesPad(), JoystickGamepad},
        ShowCase{"Wine8ButtonBox", Wine(8, 0), ButtonBox(), Hidden, kNoAxes},
        ShowCase{"Wine8MapOffDualShock4", WineMapOff(8, 0), DualShock4(), Joystick},
        ShowCase{"Wine8MapOffAxislessController", WineMapOff(8, 0), AxislessController(), Hidden,
                 kNoAxes},
        ShowCase{"Wine8AxislessControllerMapped", Wine(8, 0), AxislessController(), GameController},
        // Wine 9.1 to 10.8: PlayStation pads in their own report.
        ShowCase{"Wine9_1DualShock4", Wine(9, 1), DualShock4(), DualShock4Hid},
        ShowCase{"Wine10DualShock4Adapter", Wine(10, 0), DualShock4Adapter(), DualShock4Hid},
        ShowCase{"Wine10DualSense", Wine(10, 0), DualSense(), DualSenseHid},
        ShowCase{"Wine10DualSenseEdge", Wine(10, 0), DualSenseEdge(), DualSenseHid},
        ShowCase{"Wine10DualShock3", Wine(10, 0), DualShock3(), GameController},
        ShowCase{"Wine10MapOffDualSense", WineMapOff(10, 0), DualSense(), DualSenseHid},
        ShowCase{"Wine10DualSenseLockedNode", Wine(10, 0), DualSenseLocked(), Hidden, kNode},
        ShowCase{"Wine10DisableHidraw", WineHidrawOff(10, 0), DualSense(), GameController},
        ShowCase{"Wine10DisableHidrawLockedNode", WineHidrawOff(10, 0), DualSenseLocked(),
                 GameController},
        ShowCase{"Wine10Xbox", Wine(10, 0), Xbox(), GameController},
        ShowCase{"Wine10_8ButtonBox", Wine(10, 8), ButtonBox(), Hidden, kNoAxes},
        ShowCase{"Wine10EnableHidrawPlainPad", WineEnableHidraw(10, 0), PlainPad(), Joystick,
                 HiddenReason::None, false, true},
        ShowCase{"Wine9_0EnableHidrawPlainPad", WineEnableHidraw(9, 0), PlainPad(), Joystick},
        // Device keys count from 10.13 on only.
        ShowCase{"Wine10DeviceKeyIgnored", WineDeviceRule(10, 0, 0x0ce6, false), DualSense(),
                 DualSenseHid},
        ShowCase{"Wine10_13DeviceKeyOff", WineDeviceRule(10, 13, 0x0ce6, false), DualSense(),
                 GameController},
        ShowCase{"Wine10_13VendorKeyOff", WineDeviceRule(10, 13, -1, false), DualShock4(),
                 GameController},
        ShowCase{"Wine10_13OtherProductKey", WineDeviceRule(10, 13, 0x05c4, false), DualSense(),
                 DualSenseHid},
        // Wine 10.9 on, and a version not known (the newest).
        ShowCase{"Wine10_9ButtonBox", Wine(10, 9), ButtonBox(), Joystick},
        ShowCase{"UnknownButtonBox", WineUnknown(), ButtonBox(), Joystick},
        ShowCase{"UnknownDualShock4", WineUnknown(), DualShock4(), DualShock4Hid},
        // Proton.
        ShowCase{"ProtonSteamInputDualSense", Proton(9, true), DualSense(), GameController,
                 HiddenReason::None, true},
        ShowCase{"ProtonSteamInputLockedNode", Proton(9, true), DualSenseLocked(), GameController,
                 HiddenReason::None, true},
        ShowCase{"ProtonSteamInputXbox", Proton(9, true), Xbox(), GameController},
        ShowCase{"ProtonDualShock4", Proton(9, false), DualShock4(), DualShock4Hid},
        ShowCase{"Proton9ButtonBox", Proton(9, false), ButtonBox(), Hidden, kNoAxes},
        ShowCase{"Proton10ButtonBox", Proton(10, false), ButtonBox(), Joystick},
        ShowCase{"ProtonDisableListNamesPad", ProtonLaunch("", "0x054C/0x09CC"), DualShock4(),
                 GameController},
        ShowCase{"ProtonDisableAll", ProtonLaunch("", "1"), DualShock4(), GameController},
        ShowCase{"ProtonEnableListNamesPad", ProtonLaunch("0x1209/0x0001", ""), PlainPad(),
                 Joystick, HiddenReason::None, false, true}),
    [](const auto& param) { return std::string(param.param.name); });

// Wine's version is worth a Wine start only for a pad it changes.
struct VersionCase {
    const char* name;
    GameRuntime runtime;
    PadFacts pad;
    bool matters;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionMattersTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionMattersTest, OnlyForPadsTheVersionChanges) {
    EXPECT_EQ(VersionMatters(GetParam().runtime, GetParam().pad), GetParam().matters);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VersionMattersTest,
    ::testing::Values(VersionCase{"Xbox", WineUnknown(), Xbox(), false},
                      VersionCase{"PlainPad", WineUnknown(), PlainPad(), false},
                      VersionCase{"DualShock4", WineUnknown(), DualShock4(), true},
                      VersionCase{"ButtonBox", WineUnknown(), ButtonBox(), true},
                      VersionCase{"DualSenseWithHidrawOff",
                                  [] {
                                      GameRuntime runtime;
                                      runtime.bus.disable_hidraw = true;
                                      return runtime;
                                  }(),
                                  DualSense(), false},
                      VersionCase{"KnownVersion", Wine(10, 0), DualShock4(), false},
                      VersionCase{"Proton", Proton(9, false), DualShock4(), false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
