// The capture and its search for a new press, without any window: which
// button a tick takes from the masks of held buttons, how a record becomes a
// mask, and the capture's steps, refusals, completion and cancel.
#include "document/ButtonCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "document/HeldButtons.h"

namespace sorvane::document::test {
namespace {

HeldButtons Mask(std::initializer_list<unsigned> buttons) {
    HeldButtons held = 0;
    for (unsigned b : buttons) held |= HeldButtons{1} << b;
    return held;
}

struct NewPressCase {
    const char* name;
    HeldButtons before;    // buttons down at the previous tick
    HeldButtons now;       // buttons down at this one
    std::int32_t buttons;  // the pad's button count
    std::int32_t expected;
};
void PrintTo(const NewPressCase& c, std::ostream* os) { *os << c.name; }

class FirstNewPressTest : public ::testing::TestWithParam<NewPressCase> {};

TEST_P(FirstNewPressTest, LowestButtonThatWentDown) {
    const NewPressCase& c = GetParam();
    EXPECT_EQ(FirstNewPress(c.before, c.now, c.buttons), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, FirstNewPressTest,
    ::testing::Values(NewPressCase{"NothingDown", 0, 0, 8, -1},
                      NewPressCase{"OneNewPress", 0, Mask({5}), 8, 5},
                      NewPressCase{"ButtonZero", 0, Mask({0}), 8, 0},
                      NewPressCase{"HeldIsNotNew", Mask({5}), Mask({5}), 8, -1},
                      NewPressCase{"ReleasedIsNotAPress", Mask({5}), 0, 8, -1},
                      NewPressCase{"LowerOfTwoNewPresses", 0, Mask({6, 2}), 8, 2},
                      NewPressCase{"NewPressAboveAHeldOne", Mask({1}), Mask({1, 4}), 8, 4},
                      NewPressCase{"NewPressBelowAHeldOne", Mask({4}), Mask({1, 4}), 8, 1},
                      // Only the pad's own buttons are searched.
                      NewPressCase{"BeyondThePadsCount", 0, Mask({8}), 8, -1},
                      NewPressCase{"LastOfThePadsButtons", 0, Mask({7}), 8, 7},
                      // The mask has 32 buttons, however many the pad has.
                      NewPressCase{"LastButtonOfTheMask", 0, Mask({31}), 40, 31},
                      NewPressCase{"NoButtons", 0, Mask({0}), 0, -1},
                      NewPressCase{"CountUnknown", 0, Mask({0}), -1, -1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The directions and the any-button entry of a record are never buttons.
TEST(HeldOfTest, TakesTheButtonEntriesOnly) {
    JoyButtonState record{};
    record.Up = record.Down = record.Left = record.Right = record.AnyButton = 1;
    record.Reserved1 = record.Reserved2 = 1;
    EXPECT_EQ(HeldOf(record), 0u);
    record.Button[0] = record.Button[31] = 1;
    EXPECT_EQ(HeldOf(record), Mask({0, 31}));
}

using Capture = ButtonCapture<3>;

// A capture of three functions fed a mask per tick; the ticks it answered.
struct CaptureCase {
    const char* name;
    std::vector<HeldButtons> ticks;
    std::vector<Capture::Tick> answers;
    std::int32_t step;
    std::array<std::int32_t, 3> assigned;
};
void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

class CaptureTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureTest, TakesOneNewButtonPerFunction) {
    const CaptureCase& c = GetParam();
    Capture capture;
    capture.Start();
    std::vector<Capture::Tick> answers;
    for (HeldButtons held : c.ticks) answers.push_back(capture.Press(held, 8));
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(capture.step, c.step);
    EXPECT_EQ(capture.assigned, c.assigned);
    EXPECT_EQ(capture.Running(), c.step < 3);
}

using T = Capture::Tick;
INSTANTIATE_TEST_SUITE_P(
    Ticks, CaptureTest,
    ::testing::Values(
        CaptureCase{"NothingPressed", {0, 0}, {T::kNothing, T::kNothing}, 0, {0, 0, 0}},
        CaptureCase{"ThreePressesComplete",
                    {Mask({4}), 0, Mask({2}), Mask({2, 7})},
                    {T::kNext, T::kNothing, T::kNext, T::kComplete},
                    3,
                    {4, 2, 7}},
        // Held through the next tick is no new press; again after a release it is.
        CaptureCase{"HeldButtonCountsOnce",
                    {Mask({4}), Mask({4}), 0, Mask({4})},
                    {T::kNext, T::kNothing, T::kNothing, T::kDuplicate},
                    1,
                    {4, 0, 0}},
        CaptureCase{"ButtonAlreadyTakenIsRefused",
                    {Mask({1}), 0, Mask({1}), Mask({1, 5})},
                    {T::kNext, T::kNothing, T::kDuplicate, T::kNext},
                    2,
                    {1, 5, 0}},
        // Held at the start is new to the released masks.
        CaptureCase{"HeldAtStartCounts", {Mask({3, 6})}, {T::kNext}, 1, {3, 0, 0}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CaptureStateTest, EndKeepsWhatWasTakenUntilTheNextStart) {
    Capture capture;
    EXPECT_FALSE(capture.Running());
    capture.Start();
    capture.Press(Mask({6}), 8);
    capture.End();
    EXPECT_FALSE(capture.Running());
    EXPECT_EQ(capture.step, 1);
    EXPECT_EQ(capture.assigned[0], 6);
    EXPECT_EQ(capture.now, Mask({6}));

    capture.Start();
    EXPECT_TRUE(capture.Running());
    EXPECT_TRUE(capture.AsksForAButton());
    EXPECT_EQ(capture.step, 0);
    EXPECT_EQ(capture.assigned, (std::array<std::int32_t, 3>{}));
    EXPECT_EQ(capture.now, 0u);
    EXPECT_EQ(capture.before, 0u);
}

TEST(CaptureStateTest, StepPastTheLastFunctionAsksForNothing) {
    Capture capture;
    capture.Start();
    capture.step = 3;
    EXPECT_FALSE(capture.AsksForAButton());
}

}  // namespace
}  // namespace sorvane::document::test
