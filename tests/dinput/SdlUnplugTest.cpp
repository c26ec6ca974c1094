// A pad pulled out while in use, and plugged back in.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/dinput/VirtualPads.h"

namespace {

class UnplugTest : public SdlPadTest {
protected:
    void SetUp() override {
        SdlPadTest::SetUp();
        if (IsSkipped()) return;
        first_ = std::make_unique<VirtualPad>(2, 8, 1);
        second_ = std::make_unique<VirtualPad>(2, 8, 1);
        input_ = CreateInput();
        ASSERT_TRUE(input_);
        const auto offered = EnumGameControllers(*input_);
        ASSERT_EQ(offered.size(), 2u);
        pad0_ = OpenPad(*input_, offered[0].guidInstance);
        pad1_ = OpenPad(*input_, offered[1].guidInstance);
        ASSERT_TRUE(pad0_ && pad1_);
    }

    static void ExpectNothingPressed(const DIJOYSTATE& state) {
        EXPECT_EQ(state.lX, 0);
        EXPECT_EQ(state.lY, 0);
        for (BYTE button : state.rgbButtons) EXPECT_EQ(button, 0);
        for (DWORD pov : state.rgdwPOV) EXPECT_EQ(pov, DIJOFS_POV_CENTERED);
    }

    static bool Attached(IDirectInputDevice8A& pad) {
        DIDEVCAPS caps{};
        caps.dwSize = sizeof caps;
        EXPECT_EQ(pad.GetCapabilities(&caps), DI_OK);
        return (caps.dwFlags & DIDC_ATTACHED) != 0;
    }

    std::unique_ptr<VirtualPad> first_;
    std::unique_ptr<VirtualPad> second_;
    InputRef input_;
    DeviceRef pad0_;
    DeviceRef pad1_;
};

TEST_F(UnplugTest, LostPadAnswersInputLostAndReadsAsNothingPressed) {
    first_->Button(5, true);
    first_->Axis(0, 32767);
    first_->Hat(0, SDL_HAT_UP);
    DIJOYSTATE state{};
    ASSERT_EQ(ReadPad(*pad0_, state), DI_OK);
    ASSERT_EQ(state.rgbButtons[5], 0x80);

    first_->Unplug();
    EXPECT_EQ(pad0_->Poll(), DIERR_INPUTLOST);
    std::memset(&state, 0x5A, sizeof state);
    EXPECT_EQ(pad0_->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
    ExpectNothingPressed(state);
    EXPECT_FALSE(Attached(*pad0_));
    // The loss is reported once by Poll, so that a caller that stops at a
    // failed Poll still gets to read the pad as released; every read reports it.
    EXPECT_EQ(pad0_->Poll(), DI_NOEFFECT);
    EXPECT_EQ(pad0_->Acquire(), DIERR_INPUTLOST);
    EXPECT_EQ(pad0_->Poll(), DI_NOEFFECT);
    EXPECT_EQ(pad0_->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
    ExpectNothingPressed(state);
    // The other pad is unaffected.
    second_->Button(1, true);
    ASSERT_EQ(ReadPad(*pad1_, state), DI_OK);
    EXPECT_EQ(state.rgbButtons[1], 0x80);
}

TEST_F(UnplugTest, LossFoundByAReadIsNotReportedAgainByPoll) {
    first_->Unplug();
    DIJOYSTATE state{};
    EXPECT_EQ(pad0_->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
    ExpectNothingPressed(state);
    EXPECT_EQ(pad0_->Poll(), DI_NOEFFECT);
}

TEST_F(UnplugTest, SecondLossIsReportedAgain) {
    first_->Unplug();
    EXPECT_EQ(pad0_->Poll(), DIERR_INPUTLOST);
    VirtualPad back(2, 8, 1);
    ASSERT_EQ(pad0_->Acquire(), DI_OK);
    EXPECT_EQ(pad0_->Poll(), DI_OK);
    back.Unplug();
    EXPECT_EQ(pad0_->Poll(), DIERR_INPUTLOST);
}

TEST_F(UnplugTest, ReplugThenAcquireWorksAgain) {
    first_->Unplug();
    EXPECT_EQ(pad0_->Poll(), DIERR_INPUTLOST);

    VirtualPad back(2, 8, 1);  // the same model, as a new SDL attachment
    back.Button(6, true);
    EXPECT_EQ(pad0_->Acquire(), DI_OK);
    EXPECT_TRUE(Attached(*pad0_));
    DIJOYSTATE state{};
    ASSERT_EQ(ReadPad(*pad0_, state), DI_OK);
    EXPECT_EQ(state.rgbButtons[6], 0x80);
    back.Axis(0, -32768);  // the range set before the pad went away still applies
    ASSERT_EQ(ReadPad(*pad0_, state), DI_OK);
    EXPECT_EQ(state.lX, -1000);
    // The other device keeps its own pad.
    second_->Button(2, true);
    ASSERT_EQ(ReadPad(*pad1_, state), DI_OK);
    EXPECT_EQ(state.rgbButtons[2], 0x80);
    EXPECT_EQ(state.rgbButtons[6], 0x00);
}

TEST_F(UnplugTest, AnotherModelIsNotTakenForTheLostPad) {
    first_->Unplug();
    EXPECT_EQ(pad0_->Poll(), DIERR_INPUTLOST);
    VirtualPad other(2, 8, 1, SDL_JOYSTICK_TYPE_ARCADE_STICK);
    EXPECT_EQ(pad0_->Acquire(), DIERR_INPUTLOST);
    DIJOYSTATE state{};
    EXPECT_EQ(pad0_->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
}

TEST_F(UnplugTest, BothPadsOutThenBackTakeOnePadEach) {
    first_->Unplug();
    second_->Unplug();
    EXPECT_EQ(pad0_->Poll(), DIERR_INPUTLOST);
    EXPECT_EQ(pad1_->Poll(), DIERR_INPUTLOST);
    VirtualPad a(2, 8, 1);
    VirtualPad b(2, 8, 1);
    EXPECT_EQ(pad0_->Acquire(), DI_OK);
    EXPECT_EQ(pad1_->Acquire(), DI_OK);
    a.Button(0, true);
    b.Button(1, true);
    DIJOYSTATE s0{}, s1{};
    ASSERT_EQ(ReadPad(*pad0_, s0), DI_OK);
    ASSERT_EQ(ReadPad(*pad1_, s1), DI_OK);
    EXPECT_EQ(s0.rgbButtons[0], 0x80);
    EXPECT_EQ(s0.rgbButtons[1], 0x00);
    EXPECT_EQ(s1.rgbButtons[0], 0x00);
    EXPECT_EQ(s1.rgbButtons[1], 0x80);
}

TEST_F(UnplugTest, LostPadCanStillBeReleased) {
    first_->Unplug();
    EXPECT_EQ(pad0_->Poll(), DIERR_INPUTLOST);
    pad0_.reset();
    input_.reset();
    DIJOYSTATE state{};
    EXPECT_EQ(ReadPad(*pad1_, state), DI_OK);
}

}  // namespace
