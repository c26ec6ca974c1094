// The pad watch without any window: what a change of the attached joypads
// leads to with and without a capture, and what the live view changes for a
// mask of held buttons.
#include "document/PadWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane::document::test {
namespace {

using Watch = PadWatch<3>;
using Plug = Watch::Plug;

struct LookStep {
    bool changed;
    bool capturing;
    bool padKept;
    Plug expected;
};
struct PlugCase {
    const char* name;
    std::vector<LookStep> looks;
};
void PrintTo(const PlugCase& c, std::ostream* os) { *os << c.name; }

class PlugTest : public ::testing::TestWithParam<PlugCase> {};

TEST_P(PlugTest, AnswersEachLook) {
    Watch watch;
    int look = 0;
    for (const LookStep& step : GetParam().looks) {
        int asked = 0;
        const Plug answer = watch.Look(step.changed, step.capturing, [&] {
            ++asked;
            return step.padKept;
        });
        EXPECT_EQ(answer, step.expected) << "look " << look;
        // The capture's pad is looked at only for a change under a capture.
        EXPECT_EQ(asked, step.changed && step.capturing ? 1 : 0) << "look " << look;
        ++look;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, PlugTest,
    ::testing::Values(PlugCase{"Idle", {{false, false, true, Plug::kNothing}}},
                      PlugCase{"ChangeSetsUp", {{true, false, true, Plug::kSetUp}}},
                      PlugCase{"CaptureWithoutChange", {{false, true, true, Plug::kNothing}}},
                      // A change under a capture waits for its end, then is taken once.
                      PlugCase{"ChangeWaitsForTheCapture",
                               {{true, true, true, Plug::kNothing},
                                {false, true, true, Plug::kNothing},
                                {false, false, true, Plug::kSetUp},
                                {false, false, true, Plug::kNothing}}},
                      PlugCase{"CapturesPadGone",
                               {{true, true, false, Plug::kEndCaptureSetUp},
                                {false, false, true, Plug::kNothing}}},
                      // A pad gone after a change already waited: the waiting one is taken with it.
                      PlugCase{"PadGoneAfterAWaitingChange",
                               {{true, true, true, Plug::kNothing},
                                {true, true, false, Plug::kEndCaptureSetUp},
                                {false, false, true, Plug::kNothing}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct LiveCase {
    const char* name;
    int pageInFront, activeWindow, capturing, usablePad;
    bool runs;
};

TEST(LiveMayRunTest, OnlyOnThePageOfTheActiveWindowWithAPadAndNoCapture) {
    const std::vector<LiveCase> cases = {
        {"All", 1, 1, 0, 1, true},          {"OtherPage", 0, 1, 0, 1, false},
        {"Inactive", 1, 0, 0, 1, false},    {"Capturing", 1, 1, 1, 1, false},
        {"NoUsablePad", 1, 1, 0, 0, false},
    };
    for (const LiveCase& c : cases) {
        EXPECT_EQ(Watch::LiveMayRun(c.pageInFront, c.activeWindow, c.capturing, c.usablePad),
                  c.runs)
            << c.name;
    }
}

TEST(LiveViewTest, ChangesOnlyWhatDiffersFromWhatItShows) {
    Watch watch;
    const std::array<std::int32_t, 3> selected = {2, -1, 2};

    // Buttons 2 and 5 down: both functions on button 2 light; 5 only names.
    auto changes = watch.Show(0b100100, selected);
    EXPECT_EQ(changes.flip, (std::array<bool, 3>{true, false, true}));
    EXPECT_TRUE(changes.caption);
    EXPECT_TRUE(watch.Lit(0));
    EXPECT_FALSE(watch.Lit(1)) << "a list without a selection lights nothing";

    changes = watch.Show(0b100100, selected);
    EXPECT_EQ(changes.flip, (std::array<bool, 3>{}));
    EXPECT_FALSE(changes.caption) << "a steady pad changes nothing";

    changes = watch.Show(0b100000, selected);
    EXPECT_EQ(changes.flip, (std::array<bool, 3>{true, false, true}));
    EXPECT_TRUE(changes.caption);

    changes = watch.Show(0, selected);
    EXPECT_EQ(changes.flip, (std::array<bool, 3>{}));
    EXPECT_TRUE(changes.caption);
    EXPECT_EQ(watch.ShownHeld(), 0u);
}

}  // namespace
}  // namespace sorvane::document::test
