// The input devices over Wine's DirectInput with no game controller
// attached: the set-up and release records, and polling that reads the
// keyboard alone.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/input/LogCapture.h"
#include "tests/input/windows/WineInputFixture.h"

namespace {

using namespace sorvane::testing;

using WineNoPadTest = WineInputTest;

TEST_F(WineNoPadTest, SetUpAndReleaseAreRecordedInOrder) {
    LogCapture log;
    {
        COrunInput input;
        ASSERT_EQ(input.Initialize(GetModuleHandleA(nullptr), window_.Handle()), 1);
        EXPECT_EQ(log.Take(), Concat({KeyboardSetup(), {Init(LogCodeJoypadCount, 0)}}));
        EXPECT_EQ(input.GetJoystickCount(), 0u);
        EXPECT_EQ(input.GetButtonCount(0), 0);
    }
    EXPECT_EQ(log.Take(), (std::vector<std::string>{Rel(LogCodeKeyboardReleased),
                                                    Rel(LogCodeDirectInputReleased)}));
}

TEST_F(WineNoPadTest, ReleaseIsRecordedOnceAndAgainAfterASecondSetUp) {
    LogCapture log;
    COrunInput input;
    EXPECT_EQ(input.Release(), 1);  // before any set-up: nothing to give back
    ASSERT_EQ(input.Initialize(GetModuleHandleA(nullptr), window_.Handle()), 1);
    log.Take();
    EXPECT_EQ(input.Release(), 1);
    EXPECT_EQ(input.Release(), 1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{Rel(LogCodeKeyboardReleased),
                                                    Rel(LogCodeDirectInputReleased)}));
    // Set up again after a release: the keyboard is taken anew.
    ASSERT_EQ(input.Initialize(GetModuleHandleA(nullptr), window_.Handle()), 1);
    EXPECT_EQ(log.Take(), Concat({KeyboardSetup(), {Init(LogCodeJoypadCount, 0)}}));
}

TEST_F(WineNoPadTest, PollingReadsTheKeyboardAndNoJoypad) {
    COrunInput input;
    ASSERT_EQ(input.Initialize(GetModuleHandleA(nullptr), window_.Handle()), 1);
    LogCapture log;
    input.KeepPreviousKeys();
    input.Update();
    input.KeepPreviousKeys();
    input.Update();
    // Nobody types during the test: both snapshots hold the same keys.
    EXPECT_EQ(input.CurrentKeys(), input.PreviousKeys());

    JoyButtonState target;
    std::memset(&target, 0x5A, sizeof target);
    const JoyButtonState before = target;
    input.GetJoyButton(target, 0);
    EXPECT_EQ(std::memcmp(&target, &before, sizeof target), 0);
    EXPECT_EQ(log.Take(),
              std::vector<std::string>{Report(kGetJoyButton, LogCodeJoypadNotTaken, 0)});
}

}  // namespace
