// Game controllers plugged in or pulled out after the set-up, through the
// joypad layer's double: the notice passed on, whether a joypad taken is still
// attached, and a second set-up that takes the new set with its reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "input/COrunInput.h"
#include "platform/dinput/DIKeys.h"
#include "platform/dinput/fake/FakeDirectInput.h"
#include "tests/input/LogCapture.h"

namespace {

using ::sorvane::fake::Call;
using ::sorvane::fake::FakeDirectInput;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace ::sorvane::testing;

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x400000);
HWND const kWindow = reinterpret_cast<HWND>(0x1234);

struct AttachedCase {
    std::string name;
    unsigned pads;                         // controllers of the double, in order
    std::vector<unsigned> notCreated;      // whose CreateDevice fails at the set-up
    std::vector<unsigned> pulledOut;       // after the set-up
    std::vector<unsigned> pluggedInAgain;  // after that
    bool enumerationFails = false;         // the enumeration JoypadAttached makes
    std::vector<bool> attached;            // JoypadAttached for slot 0, 1, ...
};
void PrintTo(const AttachedCase& c, std::ostream* os) { *os << c.name; }

class JoypadAttachedTest : public ::testing::TestWithParam<AttachedCase> {};

TEST_P(JoypadAttachedTest, AsksForTheInstanceEachSlotWasTakenFrom) {
    const AttachedCase& c = GetParam();
    FakeDirectInput fake;
    for (unsigned i = 0; i < c.pads; ++i) fake.AddPad(8);
    for (unsigned i : c.notCreated) fake.FailNext(Call::CreateDevice, fake.Pad(i).Name(), E_FAIL);
    COrunInput input;
    ASSERT_EQ(input.Initialize(kInstance, kWindow), 1);
    ASSERT_EQ(input.GetJoystickCount(), c.attached.size());

    for (unsigned i : c.pulledOut) fake.Pad(i).SetAttached(false);
    for (unsigned i : c.pluggedInAgain) fake.Pad(i).SetAttached(true);
    if (c.enumerationFails) fake.Fail(Call::EnumDevices, "", E_FAIL);
    for (uint32_t slot = 0; slot < c.attached.size(); ++slot)
        EXPECT_EQ(input.JoypadAttached(slot), c.attached[slot]) << "slot " << slot;
    const auto count = static_cast<uint32_t>(c.attached.size());
    EXPECT_FALSE(input.JoypadAttached(count));
    EXPECT_FALSE(input.JoypadAttached(0xFFFFFFFFu));
    EXPECT_THAT(fake.Violations(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Slots, JoypadAttachedTest,
    ::testing::Values(
        AttachedCase{"NoneTaken", 0, {}, {}, {}, false, {}},
        AttachedCase{"AllStillThere", 2, {}, {}, {}, false, {true, true}},
        AttachedCase{"FirstPulledOut", 2, {}, {0}, {}, false, {false, true}},
        AttachedCase{"SecondPulledOut", 3, {}, {1}, {}, false, {true, false, true}},
        AttachedCase{"AllPulledOut", 2, {}, {0, 1}, {}, false, {false, false}},
        // The double offers a controller plugged in again as the same instance.
        AttachedCase{"PulledOutAndBack", 2, {}, {0}, {0}, false, {true, true}},
        // A controller passed over at the set-up holds no slot: slot 0 is the next one.
        AttachedCase{"PassedOverControllerHoldsNoSlot", 3, {0}, {0}, {}, false, {true, true}},
        AttachedCase{
            "SlotOfTheControllerAfterAPassedOverOne", 3, {0}, {1}, {}, false, {false, true}},
        AttachedCase{"EnumerationFailureKnowsNothingGone", 2, {}, {0}, {}, true, {true, true}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(COrunInputDevices, PassesTheLayersNoticeOnOnce) {
    FakeDirectInput fake;
    fake.AddPad(8);
    COrunInput input;
    EXPECT_FALSE(input.JoypadsChanged());  // also before any set-up
    ASSERT_EQ(input.Initialize(kInstance, kWindow), 1);
    fake.ClearCalls();
    EXPECT_FALSE(input.JoypadsChanged());
    fake.RaiseDeviceChange();
    EXPECT_TRUE(input.JoypadsChanged());
    EXPECT_FALSE(input.JoypadsChanged());
    // The joypads taken stay as they were until the next set-up.
    EXPECT_EQ(input.GetJoystickCount(), 1u);
    EXPECT_THAT(fake.Calls(), IsEmpty());
}

// What the window does on the notice: Initialize again. Everything taken goes
// with its reports, then the set-up runs as at the start and takes the
// controllers attached now; the keyboard goes on being read.
TEST(COrunInputDevices, SecondSetUpTakesTheControllersAttachedNow) {
    FakeDirectInput fake;
    fake.AddPad(4);
    fake.AddPad(10);
    COrunInput input;
    ASSERT_EQ(input.Initialize(kInstance, kWindow), 1);
    ASSERT_EQ(input.GetButtonCount(0), 4);

    fake.Pad(0).SetAttached(false);
    fake.AddPad(12);
    fake.RaiseDeviceChange();
    ASSERT_TRUE(input.JoypadsChanged());
    LogCapture log;
    fake.ClearCalls();
    ASSERT_EQ(input.Initialize(kInstance, kWindow), 1);

    EXPECT_EQ(log.Take(), Concat({{Rel(LogCodeKeyboardReleased), Rel(LogCodeJoypadReleased, 0),
                                   Rel(LogCodeJoypadReleased, 1), Rel(LogCodeDirectInputReleased)},
                                  KeyboardSetup(),
                                  {Init(LogCodeJoypadCount, 2)},
                                  JoypadSetup(0),
                                  JoypadSetup(1)}));
    EXPECT_EQ(input.GetJoystickCount(), 2u);
    EXPECT_EQ(input.GetButtonCount(0), 10);
    EXPECT_EQ(input.GetButtonCount(1), 12);
    EXPECT_TRUE(input.JoypadAttached(0));
    EXPECT_THAT(fake.LiveObjects(), ElementsAre("DirectInput", "Keyboard", "Joypad1", "Joypad2"));
    EXPECT_EQ(fake.Keyboard().CooperativeWindow(), kWindow);

    fake.Keyboard().SetKey(DIK_X, true);
    fake.Pad(2).SetButton(7, true);
    input.KeepPreviousKeys();
    input.Update();
    EXPECT_EQ(input.CurrentKeys()[DIK_X], 0x80);
    JoyButtonState second{};
    input.GetJoyButton(second, 1);
    EXPECT_EQ(second.Button[7], 1);

    input.Release();
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());
    EXPECT_THAT(fake.Violations(), IsEmpty());
}

}  // namespace
