// The input devices over Wine's DirectInput with virtual pads plugged into
// Wine's joystick driver: how many joypads and buttons are taken, what a poll
// reads of buttons and sticks, and a pad pulled out.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/input/LogCapture.h"
#include "tests/input/windows/WineInputFixture.h"
#include "tests/wine/WaitFor.h"

namespace {

using namespace sorvane::testing;

// SDL maps it by itself: the game sees a gamepad of ten buttons.
constexpr const char* kController = "Test_controller type=gamecontroller axes=6 buttons=11";
// Without type=gamecontroller the buttons keep SDL's numbers in the game (11 stays 11), while
// those of kController are renumbered: 9 is read as 4, and 4 as 6.
constexpr const char* kPlainPad = "Test_plain_pad axes=2 buttons=12";

using WinePadTest = WineInputTest;

TEST_F(WinePadTest, EveryPadIsTakenWithTheGamesButtonCount) {
    Attach(kController);
    Attach(kPlainPad);
    COrunInput input;
    ASSERT_TRUE(TakeJoypads(input, 2));

    // The capture starts after TakeJoypads, which may set the input up more than once and so leave
    // an unpredictable number of records ahead of the ones compared.
    LogCapture log;
    ASSERT_EQ(input.Initialize(GetModuleHandleA(nullptr), window_.Handle()), 1);
    ASSERT_EQ(input.GetJoystickCount(), 2u);
    const std::vector<std::string> release = {
        Rel(LogCodeKeyboardReleased), Rel(LogCodeJoypadReleased, 0), Rel(LogCodeJoypadReleased, 1),
        Rel(LogCodeDirectInputReleased)};
    // Initialize on an input that is already set up gives everything back first, so the release of
    // both joypads is recorded before the new set-up; the joypad count comes before either
    // joypad's own records.
    EXPECT_EQ(log.Take(), Concat({release,
                                  KeyboardSetup(),
                                  {Init(LogCodeJoypadCount, 2)},
                                  JoypadSetup(0),
                                  JoypadSetup(1)}));

    // The test does not assume which pad lands in slot 0, so the counts are sorted before they are
    // compared. Slot 2 is one past the last joypad taken and answers 0.
    std::vector<int> counts = {input.GetButtonCount(0), input.GetButtonCount(1)};
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{10, 12}));
    EXPECT_EQ(input.GetButtonCount(2), 0);
}

struct PressCase {
    const char* name;
    const char* pad;
    int sdl_button;
    int game_button;
};
// GoogleTest finds this by argument-dependent look-up, so it has to stay in the namespace of
// PressCase; failures then show the case's name instead of raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class WinePressTest : public WineInputTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(WinePressTest, AHeldButtonIsInTheRecordUntilLetGo) {
    const PressCase& c = GetParam();
    const int pad = Attach(c.pad);
    COrunInput input;
    ASSERT_TRUE(TakeJoypads(input, 1));
    ASSERT_EQ(SlotOf(input, pad), 0);

    pads_.Button(pad, c.sdl_button, true);
    JoyButtonState held{};
    // Each try stores its record in held, so the checks below see the very poll that ended the
    // wait. For ControllerLeftShoulder, SDL's button 9 goes down and the wait ends at Button[4].
    ASSERT_TRUE(WaitFor([&] { return (held = Poll(input, 0)).Button[c.game_button] != 0; }));
    for (int j = 0; j < 32; ++j) EXPECT_EQ(held.Button[j], j == c.game_button ? 1 : 0) << j;
    EXPECT_EQ(held.AnyButton, 1);
    EXPECT_EQ(held.Reserved1, 0);
    EXPECT_EQ(held.Reserved2, 0);

    pads_.Button(pad, c.sdl_button, false);
    ASSERT_TRUE(WaitFor([&] { return Poll(input, 0).AnyButton == 0; }));
    // A further poll after the wait shows that the release lasts, and that no single button is
    // still set behind a cleared AnyButton.
    const JoyButtonState released = Poll(input, 0);
    EXPECT_EQ(std::count(released.Button, released.Button + 32, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Pads, WinePressTest,
                         ::testing::Values(PressCase{"ControllerLeftShoulder", kController, 9, 4},
                                           PressCase{"ControllerBack", kController, 4, 6},
                                           PressCase{"PlainPadLastButton", kPlainPad, 11, 11}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct StickCase {
    const char* name;
    int axis;   // SDL's: 0 across, 1 up and down
    int value;  // SDL's scale, -32768..32767
    uint8_t up, down, left, right;
};
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class WineStickTest : public WineInputTest, public ::testing::WithParamInterface<StickCase> {};

// The axes are ranged -1000..1000 and cut at 200 either way.
TEST_P(WineStickTest, TheStickSetsItsDirection) {
    const StickCase& c = GetParam();
    const int pad = Attach(kPlainPad);
    COrunInput input;
    ASSERT_TRUE(TakeJoypads(input, 1));
    ASSERT_EQ(SlotOf(input, pad), 0);

    pads_.Axis(pad, c.axis, c.value);
    // The fence is needed because SlightlyUp and Centred expect no direction: there is no change
    // to wait for, and a poll made too early would pass before the axis command arrived.
    const JoyButtonState state = ReadAfterFence(input, pad, 0);
    EXPECT_EQ(state.Up, c.up);
    EXPECT_EQ(state.Down, c.down);
    EXPECT_EQ(state.Left, c.left);
    EXPECT_EQ(state.Right, c.right);
    EXPECT_EQ(state.AnyButton, 1);  // the fence's button; directions never count
}

// The negative end of an axis is left or up. FullLeft sends -32768 on axis 0, which lands near
// -1000, beyond -200, so Left alone is 1.
INSTANTIATE_TEST_SUITE_P(Directions, WineStickTest,
                         ::testing::Values(StickCase{"FullLeft", 0, -32768, 0, 0, 1, 0},
                                           StickCase{"FullRight", 0, 32767, 0, 0, 0, 1},
                                           StickCase{"FullUp", 1, -32768, 1, 0, 0, 0},
                                           StickCase{"FullDown", 1, 32767, 0, 1, 0, 0},
                                           // 244 of 1000: past the threshold.
                                           StickCase{"QuarterRight", 0, 8000, 0, 0, 0, 1},
                                           // 153 of 1000: short of it.
                                           StickCase{"SlightlyUp", 1, -5000, 0, 0, 0, 0},
                                           StickCase{"Centred", 0, 0, 0, 0, 0, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WinePadTest, APadPulledOutIsGoneAndTheOtherStays) {
    const int controller = Attach(kController);
    const int plain = Attach(kPlainPad);
    COrunInput input;
    ASSERT_TRUE(TakeJoypads(input, 2));
    const int controller_slot = SlotOf(input, controller);
    const int plain_slot = SlotOf(input, plain);
    // Both slots must be non-negative before the casts below: a -1 would become slot 4294967295.
    ASSERT_GE(controller_slot, 0);
    ASSERT_GE(plain_slot, 0);
    ASSERT_NE(controller_slot, plain_slot);
    // What changed before this point is not this test's.
    ASSERT_TRUE(WaitFor([&] { return !input.JoypadsChanged(); }));

    // The fixture's Unplug also strikes the pad from attached_, so TearDown does not pull it out a
    // second time.
    Unplug(controller);
    EXPECT_TRUE(WaitFor([&] { return input.JoypadsChanged(); }));
    EXPECT_TRUE(
        WaitFor([&] { return !input.JoypadAttached(static_cast<uint32_t>(controller_slot)); }));
    // No wait here: by now the controller is known to be gone, and the other joypad must have
    // stayed attached throughout.
    EXPECT_TRUE(input.JoypadAttached(static_cast<uint32_t>(plain_slot)));
    // The pulled-out pad reads as nothing pressed, however often it is polled.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Poll(input, static_cast<uint32_t>(controller_slot)).AnyButton, 0);

    // Set up again: the remaining pad alone, and it answers.
    ASSERT_TRUE(TakeJoypads(input, 1));
    // Twelve buttons identify the plain pad, which now has slot 0 whichever slot it held before.
    EXPECT_EQ(input.GetButtonCount(0), 12);
    EXPECT_EQ(SlotOf(input, plain), 0);
}

}  // namespace
