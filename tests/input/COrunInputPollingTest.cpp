// Polling: the keyboard snapshots, the joypad records built from the stick
// and the buttons, and what a failed poll or read leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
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

// Drives a COrunInput over the DirectInput double and checks what each Update leaves in the key
// snapshots and joypad records. A test sets up the pads, arranges their state or a failure on the
// double, calls Update, then looks at the result through Read, CurrentKeys and PreviousKeys, or at
// the calls the double recorded. The order matters: a change on the double reaches a record only
// with a later Update, and a failure has to be arranged before the call it is to hit. Failed polls
// and failed reads are kept apart because they leave different records behind.
HWND const kWindow = reinterpret_cast<HWND>(0x1234);

// Takes the record's raw bytes, so a comparison covers the reserved fields as well, not just those
// a test names.
std::vector<uint8_t> Bytes(const JoyButtonState& state) {
    const auto* p = reinterpret_cast<const uint8_t*>(&state);
    return {p, p + sizeof(state)};
}

// Every byte gets the same value, which makes a record that was never written easy to tell from
// one of zeros.
JoyButtonState Filled(uint8_t value) {
    JoyButtonState state;
    std::memset(&state, value, sizeof(state));
    return state;
}

// A double with `pads` controllers and a COrunInput set up on it.
class Polling : public ::testing::Test {
protected:
    // One entry per controller, giving its number of buttons; an empty list leaves the keyboard
    // alone. It returns void because ASSERT_EQ can only be used in such a function.
    void SetUpPads(std::vector<uint32_t> buttons) {
        for (uint32_t count : buttons) fake.AddPad(count);
        ASSERT_EQ(input.Initialize(nullptr, kWindow), 1);
        // Drops the calls of the set-up, so that call lists checked later hold only what the test
        // itself caused.
        fake.ClearCalls();
    }
    // The target starts as 0xEE, so zeros in the result prove that GetJoyButton wrote them, and an
    // untouched 0xEE proves that it did not.
    JoyButtonState Read(uint32_t joypad) {
        JoyButtonState state = Filled(0xEE);
        input.GetJoyButton(state, joypad);
        return state;
    }

    // Declared before the input so that it is built first and destroyed last, and the double
    // outlives the object working on it.
    FakeDirectInput fake;
    COrunInput input;
};

// --- Stick thresholds ---------------------------------------------------------

struct StickCase {
    std::string name;
    // Positive x is right and positive y is down; 200 either way is the first value that counts.
    LONG x, y;
    uint8_t up, down, left, right;
};
// Shown by name: the default printer dumps the bytes, heap addresses
// included, into the test names that CTest registers.
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

// Polling is already a Test, so the parameter comes in through WithParamInterface; TestWithParam
// would add a second Test base.
class StickThresholds : public Polling, public ::testing::WithParamInterface<StickCase> {};

// No button is pressed, so whatever is set comes from the stick. Each axis is judged by itself:
// (1000, -1000) gives Right and Up together, while x = 199 gives nothing.
TEST_P(StickThresholds, DirectionsIncludeTheThresholdItself) {
    const StickCase& c = GetParam();
    SetUpPads({12});
    fake.Pad(0).SetAxis(c.x, c.y);
    input.Update();
    const JoyButtonState state = Read(0);
    EXPECT_EQ(state.Up, c.up);
    EXPECT_EQ(state.Down, c.down);
    EXPECT_EQ(state.Left, c.left);
    EXPECT_EQ(state.Right, c.right);
    EXPECT_EQ(state.AnyButton, 0);  // directions are not buttons
    EXPECT_EQ(state.Reserved1, 0);
    EXPECT_EQ(state.Reserved2, 0);
    for (uint8_t button : state.Button) EXPECT_EQ(button, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Positions, StickThresholds,
    ::testing::Values(StickCase{"Centre", 0, 0, 0, 0, 0, 0},
                      StickCase{"XAt200IsRight", 200, 0, 0, 0, 0, 1},
                      StickCase{"XAt199IsNothing", 199, 0, 0, 0, 0, 0},
                      StickCase{"XAtMinus200IsLeft", -200, 0, 0, 0, 1, 0},
                      StickCase{"XAtMinus199IsNothing", -199, 0, 0, 0, 0, 0},
                      StickCase{"YAt200IsDown", 0, 200, 0, 1, 0, 0},
                      StickCase{"YAt199IsNothing", 0, 199, 0, 0, 0, 0},
                      StickCase{"YAtMinus200IsUp", 0, -200, 1, 0, 0, 0},
                      StickCase{"YAtMinus199IsNothing", 0, -199, 0, 0, 0, 0},
                      StickCase{"FullUpRight", 1000, -1000, 1, 0, 0, 1},
                      StickCase{"FullDownLeft", -1000, 1000, 0, 1, 1, 0},
                      StickCase{"BeyondTheRange", 2147483647, -2147483647 - 1, 1, 0, 0, 1}),
    [](const auto& testInfo) { return testInfo.param.name; });
// clang-format on

// --- Buttons --------------------------------------------------------------------

struct ButtonCase {
    std::string name;
    std::vector<std::pair<uint32_t, BYTE>> bytes;  // button, raw byte
    // Used directly as indices into the record's Button array, so they have to stay below 32.
    std::vector<uint32_t> down;                    // expected buttons marked 1
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class Buttons : public Polling, public ::testing::WithParamInterface<ButtonCase> {};

// 0x80 and 0xFF both have the top bit and are stored as 1, not as the raw byte; 0x7F has every
// other bit and still counts as up.
TEST_P(Buttons, OnlyTheHighBitMeansDown) {
    const ButtonCase& c = GetParam();
    // More buttons than the record holds, so that buttons 32, 35 and 39 exist and can be pressed.
    SetUpPads({40});
    for (const auto& [button, value] : c.bytes) fake.Pad(0).SetButtonByte(button, value);
    input.Update();
    JoyButtonState expected{};
    for (uint32_t button : c.down) expected.Button[button] = 1;
    // Follows the recorded buttons only: with just 32, 35 and 39 pressed the list is empty and
    // AnyButton stays 0.
    expected.AnyButton = c.down.empty() ? 0 : 1;
    EXPECT_EQ(Bytes(Read(0)), Bytes(expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Bytes, Buttons,
    ::testing::Values(
        ButtonCase{"NoneDown", {}, {}},
        ButtonCase{"Byte80IsDown", {{0, 0x80}}, {0}},
        ButtonCase{"ByteFFIsDown", {{5, 0xFF}}, {5}},
        ButtonCase{"Byte7FIsUp", {{5, 0x7F}}, {}},
        ButtonCase{"Buttons3And7", {{3, 0x80}, {7, 0x80}}, {3, 7}},
        ButtonCase{"Button31IsTheLastInTheRecord", {{31, 0x80}}, {31}},
        // The pad has 40 buttons; those from 32 on never reach the record.
        ButtonCase{"ButtonsBeyond31AreNotSeen", {{32, 0x80}, {35, 0x80}, {39, 0x80}}, {}}),
    [](const auto& testInfo) { return testInfo.param.name; });
// clang-format on

TEST_F(Polling, RecordIsRebuiltOnEveryUpdate) {
    SetUpPads({12});
    fake.Pad(0).SetButton(2, true).SetAxis(-1000, 0);
    input.Update();
    EXPECT_EQ(Read(0).Button[2], 1);
    EXPECT_EQ(Read(0).Left, 1);
    // Lets go of button 2 and centres the stick. An update that only added to the old record would
    // still show both.
    fake.Pad(0).Reset();
    input.Update();
    EXPECT_EQ(Bytes(Read(0)), Bytes(JoyButtonState{}));
}

// DI_NOEFFECT is a success code other than DI_OK, so an update that accepted DI_OK alone would
// lose the button here.
TEST_F(Polling, PollThatDoesNothingIsNotAFailure) {
    SetUpPads({12});
    fake.Pad(0).SetPolled(false).SetButton(1, true);  // Poll answers DI_NOEFFECT
    input.Update();
    EXPECT_EQ(Read(0).Button[1], 1);
}

// --- Failed polls and reads ---------------------------------------------------

TEST_F(Polling, FailedPollReacquiresAndStopsTheUpdateThere) {
    SetUpPads({12, 12});
    fake.Pad(0).SetButton(0, true);
    fake.Pad(1).SetButton(1, true);
    input.Update();
    const JoyButtonState before0 = Read(0), before1 = Read(1);
    ASSERT_EQ(before0.Button[0], 1);
    ASSERT_EQ(before1.Button[1], 1);

    // Both pads change before the failure, so a kept record can be told from a fresh one.
    fake.Pad(0).Reset().SetButton(4, true);
    fake.Pad(1).Reset().SetButton(5, true);
    fake.FailNext(Call::Poll, "Joypad0", DIERR_NOTACQUIRED);
    fake.ClearCalls();
    input.Update();
    // Joypad 0 is not read and joypad 1 gets no call at all: the failed poll leads to one Acquire
    // and ends the update.
    EXPECT_THAT(fake.Calls(), ElementsAre("Keyboard.Acquire", "Keyboard.GetDeviceState",
                                          "Joypad0.Poll", "Joypad0.Acquire"));
    EXPECT_EQ(Bytes(Read(0)), Bytes(before0));
    EXPECT_EQ(Bytes(Read(1)), Bytes(before1));

    // The next update starts again from joypad 0.
    input.Update();
    EXPECT_EQ(Read(0).Button[4], 1);
    EXPECT_EQ(Read(1).Button[5], 1);
}

// Joypad 0 was handled before the failure, so its new button shows; joypad 1 keeps the zeros of
// the first update.
TEST_F(Polling, FailedPollOfALaterJoypadKeepsOnlyItsRecord) {
    SetUpPads({12, 12});
    input.Update();
    fake.Pad(0).SetButton(4, true);
    fake.Pad(1).SetButton(5, true);
    fake.FailNext(Call::Poll, "Joypad1", DIERR_INPUTLOST);
    input.Update();
    EXPECT_EQ(Read(0).Button[4], 1);
    EXPECT_EQ(Bytes(Read(1)), Bytes(JoyButtonState{}));
}

struct ReadFailureCase {
    std::string name;
    HRESULT result;
    // Whether the failed read is followed by Acquire; of the results tried, only DIERR_INPUTLOST
    // does so.
    bool reacquired;
};
void PrintTo(const ReadFailureCase& c, std::ostream* os) { *os << c.name; }

class FailedRead : public Polling, public ::testing::WithParamInterface<ReadFailureCase> {};

// The double fills the buffer of a failed read with bytes that read as every
// button down, so a record built from it would show.
TEST_P(FailedRead, ReadsAsNothingPressedAndGoesOnToTheNextJoypad) {
    const ReadFailureCase& c = GetParam();
    SetUpPads({12, 12});
    // Gives the record something to lose, so that the zeros after the failed read cannot be left
    // over from the set-up.
    fake.Pad(0).SetButton(3, true).SetAxis(1000, 1000);
    fake.Pad(1).SetButton(6, true);
    input.Update();
    ASSERT_EQ(Read(0).AnyButton, 1);

    fake.FailNext(Call::GetDeviceState, "Joypad0", c.result);
    fake.ClearCalls();
    input.Update();
    EXPECT_EQ(Bytes(Read(0)), Bytes(JoyButtonState{}));
    // Unlike a failed poll, a failed read does not end the update.
    EXPECT_EQ(Read(1).Button[6], 1);
    std::vector<std::string> expected{"Joypad0.Poll", "Joypad0.GetDeviceState"};
    if (c.reacquired) expected.push_back("Joypad0.Acquire");
    EXPECT_EQ(fake.CallsTo("Joypad0"), expected);

    input.Update();
    EXPECT_EQ(Read(0).Button[3], 1);
}

INSTANTIATE_TEST_SUITE_P(Results, FailedRead,
                         ::testing::Values(ReadFailureCase{"InputLost", DIERR_INPUTLOST, true},
                                           ReadFailureCase{"NotAcquired", DIERR_NOTACQUIRED, false},
                                           ReadFailureCase{"OtherFailure", E_FAIL, false}),
                         [](const auto& testInfo) { return testInfo.param.name; });

// Coming back takes two updates: the first finds the joypad not acquired and only acquires it, the
// second reads it. Until then button 3 stays down in the record.
TEST_F(Polling, UnpluggedJoypadKeepsItsRecordUntilItIsBackAndAcquired) {
    SetUpPads({12});
    fake.Pad(0).SetButton(3, true);
    input.Update();
    fake.Pad(0).SetAttached(false);
    input.Update();  // the poll fails; acquiring again fails too while unplugged
    EXPECT_EQ(Read(0).Button[3], 1);
    EXPECT_FALSE(fake.Pad(0).Acquired());

    // Swaps button 3 for button 4 before the return, so the old record and a new reading cannot
    // look alike.
    fake.Pad(0).Reset().SetButton(4, true);
    fake.Pad(0).SetAttached(true);
    input.Update();  // the poll fails (not acquired) and the joypad is acquired again
    EXPECT_TRUE(fake.Pad(0).Acquired());
    EXPECT_EQ(Read(0).Button[3], 1);
    input.Update();
    EXPECT_EQ(Read(0).Button[3], 0);
    EXPECT_EQ(Read(0).Button[4], 1);
}

TEST_F(Polling, RecordOfAJoypadWhoseSetUpFailedIsAllZeros) {
    fake.AddPad(12);
    fake.AddPad(12).SetButton(0, true);
    fake.Fail(Call::SetCooperativeLevel, "Joypad1", E_FAIL);
    ASSERT_EQ(input.Initialize(nullptr, kWindow), E_FAIL);
    // Zeros instead of 0xEE mean that the slot still counts for GetJoyButton although its set-up
    // failed.
    EXPECT_EQ(Bytes(Read(1)), Bytes(JoyButtonState{}));
    fake.Pad(0).SetButton(2, true);
    input.Update();
    EXPECT_EQ(Read(0).Button[2], 1);
}

// --- GetJoyButton -------------------------------------------------------------

TEST_F(Polling, GetJoyButtonBeyondTheCountReportsAndLeavesTheTarget) {
    SetUpPads({12, 12});
    LogCapture log;
    // With two pads, 2 is the first index out of range; 0xFFFFFFFF is the largest and is reported
    // as -1.
    for (uint32_t joypad : {2u, 16u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(joypad);
        EXPECT_EQ(Bytes(Read(joypad)), Bytes(Filled(0xEE)));
    }
    // The argument is shown as a signed number.
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{
                  "COrunInput::GetJoyButton()ジョイスティックデバイス[2]は確保されていません。",
                  Report(kGetJoyButton, LogCodeJoypadNotTaken, 16),
                  Report(kGetJoyButton, LogCodeJoypadNotTaken, -1)}));
    EXPECT_THAT(fake.Calls(), IsEmpty());
}

// The stick at (-500, 500) is past 200 on both axes and gives Left and Down. Any byte left
// uncopied would still be 0xEE and break the comparison.
TEST_F(Polling, GetJoyButtonCopiesTheWholeRecord) {
    SetUpPads({12});
    fake.Pad(0).SetButton(11, true).SetAxis(-500, 500);
    input.Update();
    JoyButtonState expected{};
    expected.Button[11] = 1;
    expected.AnyButton = 1;
    expected.Left = 1;
    expected.Down = 1;
    EXPECT_EQ(Bytes(Read(0)), Bytes(expected));
}

// --- Keyboard -----------------------------------------------------------------

TEST_F(Polling, KeyboardIsAcquiredThenReadIntoTheCurrentSnapshot) {
    SetUpPads({});
    // 0x81 has a low bit set too: the snapshot keeps the raw byte, where a joypad record would
    // reduce it to 1.
    fake.Keyboard().SetKey(DIK_LSHIFT, true).SetKeyByte(DIK_A, 0x81);
    input.Update();
    EXPECT_EQ(input.CurrentKeys(), fake.Keyboard().Keys());
    // Update alone leaves the previous snapshot as it was; KeepPreviousKeys has not been called
    // yet.
    EXPECT_EQ(input.PreviousKeys(), (std::array<uint8_t, 256>{}));
    EXPECT_THAT(fake.Calls(), ElementsAre("Keyboard.Acquire", "Keyboard.GetDeviceState"));
    EXPECT_EQ(fake.CallLog()[1].arguments, "size=256");
}

// KeepPreviousKeys has to come before Update, while the current snapshot still holds the older
// keys. In the last round the previous keys show left control and the current ones only space.
TEST_F(Polling, KeepPreviousKeysThenUpdateKeepsTheKeysOfTheUpdateBefore) {
    SetUpPads({});
    fake.Keyboard().SetKey(DIK_LCONTROL, true);
    input.Update();
    const auto first = input.CurrentKeys();

    input.KeepPreviousKeys();
    input.Update();  // unchanged keyboard
    EXPECT_EQ(input.PreviousKeys(), input.CurrentKeys());

    fake.Keyboard().SetKey(DIK_LCONTROL, false).SetKey(DIK_SPACE, true);
    input.KeepPreviousKeys();
    input.Update();
    EXPECT_EQ(input.PreviousKeys(), first);
    EXPECT_EQ(input.CurrentKeys()[DIK_SPACE], 0x80);
    EXPECT_EQ(input.CurrentKeys()[DIK_LCONTROL], 0x00);
}

// The snapshot is cleared instead of kept, otherwise Escape would seem held for as long as reads
// fail.
TEST_F(Polling, FailedKeyboardReadLeavesNoKeyHeld) {
    SetUpPads({12});
    fake.Keyboard().SetKey(DIK_ESCAPE, true);
    fake.Pad(0).SetButton(1, true);
    input.Update();
    ASSERT_EQ(input.CurrentKeys()[DIK_ESCAPE], 0x80);
    fake.FailNext(Call::GetDeviceState, "Keyboard", DIERR_INPUTLOST);
    input.Update();
    EXPECT_EQ(input.CurrentKeys(), (std::array<uint8_t, 256>{}));
    EXPECT_EQ(Read(0).Button[1], 1);  // the joypads are still read
}

// Without a keyboard Update returns before the joypads, so the attached pad is not polled either.
TEST_F(Polling, NothingIsReadWithoutAKeyboard) {
    fake.AddPad(12);
    fake.Fail(Call::SetCooperativeLevel, "Keyboard", E_FAIL);
    ASSERT_EQ(input.Initialize(nullptr, kWindow), LogCodeKeyboardCooperationFailed);
    fake.ClearCalls();
    input.Update();
    input.KeepPreviousKeys();
    EXPECT_THAT(fake.Calls(), IsEmpty());
}

}  // namespace
