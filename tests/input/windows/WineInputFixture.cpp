// The fixture of the input suites under Wine.
#include "tests/input/windows/WineInputFixture.h"

#include <algorithm>

#include "tests/wine/PadSlot.h"
#include "tests/wine/WaitFor.h"

void WineInputTest::SetUp() {
    // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs; with
    // attached_ empty it returns at once.
    ASSERT_TRUE(window_.InFront()) << "no window in front: the suite needs a display (Xvfb)";
    COrunInput input;
    ASSERT_TRUE(TakeJoypads(input, 0)) << "game controllers attached before the test";
}

void WineInputTest::TearDown() {
    if (attached_.empty()) return;
    // This calls the pad control directly because the fixture's own Unplug erases from attached_,
    // which would invalidate the loop's iterators.
    for (int pad : attached_) pads_.Unplug(pad);
    COrunInput input;
    EXPECT_TRUE(TakeJoypads(input, 0)) << "the test's pads did not go away";
}

int WineInputTest::Attach(const std::string& description) {
    const int pad = pads_.Attach(description);
    // ASSERT_GE cannot be used in a function that returns a value, so a failed attach is reported
    // and the negative number still reaches the caller.
    EXPECT_GE(pad, 0) << "no pad host control file (SORVANE_PAD_CONTROL)";
    if (pad >= 0) attached_.push_back(pad);
    return pad;
}

void WineInputTest::Unplug(int pad) {
    pads_.Unplug(pad);
    attached_.erase(std::remove(attached_.begin(), attached_.end(), pad), attached_.end());
}

bool WineInputTest::TakeJoypads(COrunInput& input, uint32_t count) {
    return TakeSettledJoypads(input, GetModuleHandleA(nullptr), window_.Handle(), count);
}

JoyButtonState WineInputTest::Poll(COrunInput& input, uint32_t slot) {
    return PollJoypad(input, slot);
}

int WineInputTest::SlotOf(COrunInput& input, int pad) {
    EXPECT_TRUE(WaitAllLetGo(input));
    return FindPadSlot(input, pads_, pad);
}

JoyButtonState WineInputTest::ReadAfterFence(COrunInput& input, int pad, uint32_t slot) {
    pads_.Button(pad, 0, true);
    JoyButtonState state{};
    EXPECT_TRUE(WaitFor([&] { return (state = Poll(input, slot)).Button[0] != 0; }));
    pads_.Button(pad, 0, false);
    // Waiting for the release keeps a later fence from being met by this press.
    EXPECT_TRUE(WaitFor([&] { return Poll(input, slot).Button[0] == 0; }));
    return state;
}
