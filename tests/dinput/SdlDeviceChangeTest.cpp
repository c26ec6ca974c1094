// The notice that pads were plugged in or pulled out (DInputDevicesChanged)
// over the SDL backend, with virtual pads.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dinput/DirectInput8Create.h"
#include "tests/dinput/VirtualPads.h"

namespace {

// What a test does between two checks.
enum class Step {
    PlugIn,         // a new virtual pad
    PullOutFirst,   // the first pad still attached
    PollOpenedPad,  // a poll of the device opened on the first pad: one SDL refresh
    EnumeratePads,  // an enumeration: one SDL refresh too
    ReleaseInput,   // the last input object goes, and with it the layer's SDL
    CreateInput,    // a new input object starts it again
};

struct NoticeCase {
    std::string name;
    int padsAtStart;  // attached before the input object is created
    std::vector<Step> steps;
    bool told;  // what the check after the steps answers
};
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class DeviceChangeTest : public SdlPadTest, public ::testing::WithParamInterface<NoticeCase> {
protected:
    void PlugIn() {
        pads_.push_back(std::make_unique<VirtualPad>(2, 8, 0));
        ASSERT_TRUE(pads_.back()->Attached()) << SDL_GetError();
    }

    void Run(Step step) {
        switch (step) {
            case Step::PlugIn:
                PlugIn();
                break;
            case Step::PullOutFirst:
                for (auto& pad : pads_) {
                    if (!pad->Attached()) continue;
                    pad->Unplug();
                    break;
                }
                break;
            case Step::PollOpenedPad:
                ASSERT_TRUE(opened_);
                opened_->Poll();
                break;
            case Step::EnumeratePads:
                ASSERT_TRUE(input_);
                EnumGameControllers(*input_);
                break;
            case Step::ReleaseInput:
                opened_.reset();
                input_.reset();
                break;
            case Step::CreateInput:
                input_ = CreateInput();
                break;
        }
    }

    std::vector<std::unique_ptr<VirtualPad>> pads_;
    InputRef input_;
    DeviceRef opened_;
};

TEST_P(DeviceChangeTest, ToldOncePerChangeWhileTheLayerRuns) {
    const NoticeCase& c = GetParam();
    for (int i = 0; i < c.padsAtStart; ++i) PlugIn();
    input_ = CreateInput();
    ASSERT_TRUE(input_);
    if (c.padsAtStart > 0) {
        const auto offered = EnumGameControllers(*input_);
        ASSERT_EQ(offered.size(), static_cast<std::size_t>(c.padsAtStart));
        opened_ = OpenPad(*input_, offered[0].guidInstance);
    }
    for (Step step : c.steps) Run(step);

    EXPECT_EQ(DInputDevicesChanged(), c.told);
    EXPECT_FALSE(DInputDevicesChanged()) << "a change is told once";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DeviceChangeTest,
    ::testing::Values(
        // The pads found at the start are what the first enumeration offers.
        NoticeCase{"PadsAttachedAtTheStartAreNoChange", 2, {}, false},
        NoticeCase{"NoPadsNoChange", 0, {}, false},
        NoticeCase{"PadPluggedIn", 0, {Step::PlugIn}, true},
        NoticeCase{"SecondPadPluggedIn", 1, {Step::PlugIn}, true},
        NoticeCase{"OnlyPadPulledOut", 1, {Step::PullOutFirst}, true},
        NoticeCase{"FirstOfTwoPulledOut", 2, {Step::PullOutFirst}, true},
        NoticeCase{
            "PulledOutAndPluggedInBetweenTwoChecks", 1, {Step::PullOutFirst, Step::PlugIn}, true},
        // Polling and enumerating refresh SDL as well; the notice survives them.
        NoticeCase{
            "PollAfterThePlugInKeepsTheNotice", 1, {Step::PlugIn, Step::PollOpenedPad}, true},
        NoticeCase{
            "PollAfterThePullKeepsTheNotice", 2, {Step::PullOutFirst, Step::PollOpenedPad}, true},
        NoticeCase{"EnumerationKeepsTheNotice", 0, {Step::PlugIn, Step::EnumeratePads}, true},
        NoticeCase{"PollWithoutAChangeIsNone", 1, {Step::PollOpenedPad}, false},
        // Set up again: the new input object's enumeration offers whatever
        // happened while there was none, so it is not told again.
        NoticeCase{"ChangeWhileNoInputObjectIsInTheNewEnumeration",
                   1,
                   {Step::ReleaseInput, Step::PlugIn, Step::PullOutFirst, Step::CreateInput},
                   false},
        NoticeCase{"ChangeBeforeASetUpAgainIsInItsEnumeration",
                   1,
                   {Step::PlugIn, Step::ReleaseInput, Step::CreateInput},
                   false},
        NoticeCase{"ChangeAfterASetUpAgain",
                   1,
                   {Step::ReleaseInput, Step::CreateInput, Step::PlugIn},
                   true}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(SdlPadTest, NoInputObjectNoNotice) {
    EXPECT_FALSE(DInputDevicesChanged());
    VirtualPad pad(2, 8, 0);
    ASSERT_TRUE(pad.Attached());
    EXPECT_FALSE(DInputDevicesChanged());
}

TEST_F(SdlPadTest, EnumerationAfterTheNoticeOffersTheNewPads) {
    VirtualPad first(2, 8, 0);
    InputRef input = CreateInput();
    ASSERT_TRUE(input);
    ASSERT_EQ(EnumGameControllers(*input).size(), 1u);

    VirtualPad second(2, 5, 0);
    VirtualPad third(2, 6, 0);
    ASSERT_TRUE(DInputDevicesChanged());
    EXPECT_EQ(EnumGameControllers(*input).size(), 3u);

    first.Unplug();
    third.Unplug();
    ASSERT_TRUE(DInputDevicesChanged());
    const auto offered = EnumGameControllers(*input);
    ASSERT_EQ(offered.size(), 1u);
    DeviceRef pad = OpenPad(*input, offered[0].guidInstance);
    ASSERT_TRUE(pad);
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    ASSERT_EQ(pad->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwButtons, 5u);
}

// Joystick events other than the two notices stay out of SDL's queue, which
// nobody else empties.
TEST_F(SdlPadTest, OnlyTheDeviceNoticesAreQueued) {
    InputRef input = CreateInput();
    ASSERT_TRUE(input);
    VirtualPad pad(2, 8, 1);
    ASSERT_TRUE(pad.Attached());
    pad.Button(3, true);
    pad.Axis(0, 20000);
    pad.Hat(0, SDL_HAT_UP);
    SDL_JoystickUpdate();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_JOYAXISMOTION, SDL_JOYBUTTONUP), 0);
    EXPECT_TRUE(DInputDevicesChanged());
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

}  // namespace
