// One SDL update serves a whole polling round of every pad: a press made
// between two rounds must still reach every pad at the next round, whatever
// order the pads are polled in and whatever else refreshed SDL meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dinput/SdlJoystickSubsystem.h"
#include "tests/dinput/VirtualPads.h"

namespace {

constexpr int kPads = 4;
constexpr int kButton = 1;

// A script of what happens between and during rounds, one token each:
//   R   a round: every pad polls and reads, in slot order (nothing checked)
//   Ru  a round of reads without Poll
//   Pn  pad n alone polls and reads (nothing checked)
//   X   SDL refreshed for another reason (acquisition, a device-change check)
//   !   the button goes down on every pad; ~ it comes up again
//   C   a round in slot order: every pad must read the button as it is now
//   Cr  the same in reverse order; Cu the same with reads without Poll
//   Qn  pad n alone polls and reads and must read the button as it is now
struct RoundCase {
    const char* name;
    const char* script;
};

class PollRoundTest : public SdlPadTest, public ::testing::WithParamInterface<RoundCase> {
protected:
    void SetUp() override {
        SdlPadTest::SetUp();
        if (IsSkipped()) return;
        for (int i = 0; i < kPads; ++i) pads_.push_back(std::make_unique<VirtualPad>(2, 4, 0));
        input_ = CreateInput();
        ASSERT_TRUE(input_);
        const auto offered = EnumGameControllers(*input_);
        ASSERT_EQ(offered.size(), static_cast<std::size_t>(kPads));
        for (const DIDEVICEINSTANCEA& instance : offered) {
            devices_.push_back(OpenPad(*input_, instance.guidInstance));
            ASSERT_TRUE(devices_.back());
        }
    }

    // Reads pad n (polling first unless told not to); with `check`, the
    // button must read as `down_`.
    void Read(int n, bool poll, bool check, const std::string& when) {
        IDirectInputDevice8A& device = *devices_[static_cast<std::size_t>(n)];
        if (poll) {
            EXPECT_EQ(device.Poll(), DI_OK) << when;
        }
        DIJOYSTATE state{};
        ASSERT_EQ(device.GetDeviceState(sizeof state, &state), DI_OK) << when;
        if (check) {
            EXPECT_EQ(state.rgbButtons[kButton] == 0x80, down_) << when << ", pad " << n;
        }
    }

    void Round(bool poll, bool check, bool reversed, const std::string& when) {
        for (int i = 0; i < kPads; ++i) Read(reversed ? kPads - 1 - i : i, poll, check, when);
    }

    void Press(bool down) {
        down_ = down;
        for (auto& pad : pads_) pad->Button(kButton, down);
    }

    std::vector<std::unique_ptr<VirtualPad>> pads_;
    InputRef input_;
    std::vector<DeviceRef> devices_;
    bool down_ = false;
};

TEST_P(PollRoundTest, PressBetweenRoundsReachesEveryPadAtTheNextRound) {
    std::istringstream script(GetParam().script);
    int step = 0;
    for (std::string token; script >> token; ++step) {
        const std::string when = "step " + std::to_string(step) + " (" + token + ")";
        if (token == "R")
            Round(true, false, false, when);
        else if (token == "Ru")
            Round(false, false, false, when);
        else if (token[0] == 'P')
            Read(token[1] - '0', true, false, when);
        else if (token == "X")
            SdlJoystickSubsystem::Refresh();
        else if (token == "!")
            Press(true);
        else if (token == "~")
            Press(false);
        else if (token == "C")
            Round(true, true, false, when);
        else if (token == "Cr")
            Round(true, true, true, when);
        else if (token == "Cu")
            Round(false, true, false, when);
        else if (token[0] == 'Q')
            Read(token[1] - '0', true, true, when);
        else
            FAIL() << "unknown token " << token;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, PollRoundTest,
                         ::testing::Values(RoundCase{"FirstRoundAfterOpening", "! C"},
                                           RoundCase{"BetweenTwoRounds", "R ! C"},
                                           RoundCase{"ReleaseBetweenRounds", "R ! C ~ C"},
                                           RoundCase{"EveryRoundOfMany", "R R ! C ~ C ! C C"},
                                           RoundCase{"NextRoundInAnotherOrder", "R ! Cr ~ Cr"},
                                           RoundCase{"ReadsWithoutPoll", "Ru ! Cu ~ Cu"},
                                           RoundCase{"OutsideRefreshBeforeThePress", "R X ! C"},
                                           RoundCase{"OutsideRefreshAfterThePress", "R ! X C"},
                                           RoundCase{"AfterARoundCutShort", "R P0 ! C"},
                                           RoundCase{"OnePadPolledAgainAlone", "R ! Q2 Q2 C"},
                                           RoundCase{"LastPadPolledAgainAlone", "R P3 ! Q3 C"},
                                           RoundCase{"PadOutOfStepWithTheOthers", "R P0 P0 ! Q1 C"},
                                           RoundCase{"RoundsAfterAPadCaughtUp",
                                                     "R P0 P0 P0 R ! C ~ C"}),
                         [](const ::testing::TestParamInfo<RoundCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

}  // namespace
