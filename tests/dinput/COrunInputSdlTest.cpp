// The input device set end to end over the SDL backend, with virtual pads in
// place of real ones.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "input/COrunInput.h"
#include "platform/dinput/DIKeys.h"
#include "platform/dinput/KeyboardFeed.h"
#include "tests/dinput/VirtualPads.h"
#include "tests/dinput/WineEnvironment.h"

namespace {

class COrunInputSdlTest : public SdlPadTest {
protected:
    void TearDown() override { DInputReleaseAllKeys(); }

    JoyButtonState Record(COrunInput& input, uint32_t joypad) {
        JoyButtonState state;
        std::memset(&state, 0xEE, sizeof state);
        input.GetJoyButton(state, joypad);
        return state;
    }

    static void ExpectNothingPressed(const JoyButtonState& state) {
        EXPECT_EQ(std::memcmp(&state, &kReleased, sizeof state), 0);
    }

    static constexpr JoyButtonState kReleased{};
    int window_ = 0;               // stands in for the main window's handle
    DefaultWineEnvironment wine_;  // no prefix: game controllers are mapped
};

// A game controller beside a plain pad: the records hold the game's numbers,
// the counts are the game's, and only the controller's buttons have names.
TEST_F(COrunInputSdlTest, GameControllerIsReadInTheGamesNumbers) {
    VirtualPad controller(6, 11, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    // Ids above the controller's (none): Wine offers it second.
    VirtualPad plain(PlainPadDesc(2, 12, 0, "Plain pad", 0x0042));
    COrunInput input;
    ASSERT_EQ(input.Initialize(nullptr, &window_), 1);
    ASSERT_EQ(input.GetJoystickCount(), 2u);
    EXPECT_EQ(input.GetButtonCount(0), 10);
    EXPECT_EQ(input.GetButtonCount(1), 12);

    controller.Button(9, true);  // left shoulder: the game's button 4
    controller.Button(5, true);  // guide: no button of the game
    controller.Axis(1, -32768);  // left stick up
    plain.Button(9, true);
    input.Update();
    const JoyButtonState pad0 = Record(input, 0);
    for (int j = 0; j < 32; ++j) EXPECT_EQ(pad0.Button[j], j == 4 ? 1 : 0) << j;
    EXPECT_EQ(pad0.Up, 1);
    EXPECT_EQ(Record(input, 1).Button[9], 1);

    EXPECT_STREQ(input.GetButtonLabel(0, 0), "A");
    EXPECT_STREQ(input.GetButtonLabel(0, 4), "LB");
    EXPECT_EQ(input.GetButtonLabel(0, 10), nullptr);
    EXPECT_EQ(input.GetButtonLabel(1, 0), nullptr);
    EXPECT_EQ(input.GetButtonLabel(2, 0), nullptr);  // no such joypad
}

TEST_F(COrunInputSdlTest, TwoPadsReadTheirButtonsAndSticks) {
    VirtualPad first(2, 12, 1);
    VirtualPad second(2, 40, 0);
    COrunInput input;
    ASSERT_EQ(input.Initialize(nullptr, &window_), 1);
    ASSERT_EQ(input.GetJoystickCount(), 2u);
    EXPECT_EQ(input.GetButtonCount(0), 12);
    EXPECT_EQ(input.GetButtonCount(1), 40);

    first.Button(3, true);
    first.Button(7, true);
    first.Axis(0, 32767);        // right
    first.Axis(1, -32768);       // up
    first.Hat(0, SDL_HAT_DOWN);  // hats do not reach the record
    second.Button(31, true);
    second.Button(35, true);  // beyond the record's 32 buttons
    second.Axis(0, 6520);     // 199: short of the threshold
    second.Axis(1, 6554);     // 200: down
    input.Update();

    const JoyButtonState pad0 = Record(input, 0);
    for (int j = 0; j < 32; ++j) EXPECT_EQ(pad0.Button[j], j == 3 || j == 7 ? 1 : 0) << j;
    EXPECT_EQ(pad0.AnyButton, 1);
    EXPECT_EQ(pad0.Up, 1);
    EXPECT_EQ(pad0.Down, 0);
    EXPECT_EQ(pad0.Right, 1);
    EXPECT_EQ(pad0.Left, 0);

    const JoyButtonState pad1 = Record(input, 1);
    for (int j = 0; j < 32; ++j) EXPECT_EQ(pad1.Button[j], j == 31 ? 1 : 0) << j;
    EXPECT_EQ(pad1.AnyButton, 1);
    EXPECT_EQ(pad1.Down, 1);
    EXPECT_EQ(pad1.Up, 0);
    EXPECT_EQ(pad1.Right, 0);
    EXPECT_EQ(pad1.Left, 0);
    EXPECT_EQ(pad1.Reserved1, 0);
    EXPECT_EQ(pad1.Reserved2, 0);

    first.Button(3, false);
    first.Button(7, false);
    first.Axis(0, 0);
    first.Axis(1, 0);
    input.Update();
    ExpectNothingPressed(Record(input, 0));
}

TEST_F(COrunInputSdlTest, PadPulledOutReadsAsNothingPressedAndComesBack) {
    VirtualPad first(2, 8, 0);
    VirtualPad second(2, 8, 0);
    COrunInput input;
    ASSERT_EQ(input.Initialize(nullptr, &window_), 1);
    ASSERT_EQ(input.GetJoystickCount(), 2u);
    first.Button(2, true);
    first.Axis(0, -32768);
    input.Update();
    ASSERT_EQ(Record(input, 0).Button[2], 1);

    first.Unplug();
    second.Button(5, true);
    // The poll that finds the pad gone ends that update; the next one reads it
    // as released and goes on to the pads after it.
    input.Update();
    input.Update();
    ExpectNothingPressed(Record(input, 0));
    EXPECT_EQ(Record(input, 1).Button[5], 1);
    for (int i = 0; i < 3; ++i) input.Update();  // still gone: nothing changes, nothing breaks
    ExpectNothingPressed(Record(input, 0));
    EXPECT_EQ(input.GetButtonCount(0), 8);

    VirtualPad back(2, 8, 0);  // plugged in again: a new SDL attachment
    back.Button(6, true);
    input.Update();  // the lost pad is acquired again here
    input.Update();
    const JoyButtonState pad0 = Record(input, 0);
    EXPECT_EQ(pad0.Button[6], 1);
    EXPECT_EQ(pad0.Button[2], 0);
    EXPECT_EQ(Record(input, 1).Button[5], 1);
    EXPECT_EQ(Record(input, 1).Button[6], 0);
}

// What the window does when pads come and go: the notice, whether its first
// pad is still there, and a second set-up that takes the pads attached now.
TEST_F(COrunInputSdlTest, PadsComingAndGoingAreNoticedAndTakenBySettingUpAgain) {
    auto first = std::make_unique<VirtualPad>(2, 8, 0);
    VirtualPad second(2, 10, 0);
    COrunInput input;
    ASSERT_EQ(input.Initialize(nullptr, &window_), 1);
    ASSERT_EQ(input.GetJoystickCount(), 2u);
    EXPECT_FALSE(input.JoypadsChanged());
    EXPECT_TRUE(input.JoypadAttached(0));

    first->Unplug();
    input.Update();  // a poll between the pull and the check does not hide it
    EXPECT_TRUE(input.JoypadsChanged());
    EXPECT_FALSE(input.JoypadAttached(0));
    EXPECT_TRUE(input.JoypadAttached(1));

    // Back in the same socket, the pad is a new attachment: the first pad
    // taken is still gone.
    first = std::make_unique<VirtualPad>(2, 8, 0);
    EXPECT_TRUE(input.JoypadsChanged());
    EXPECT_FALSE(input.JoypadAttached(0));

    ASSERT_EQ(input.Initialize(nullptr, &window_), 1);
    EXPECT_FALSE(input.JoypadsChanged());
    ASSERT_EQ(input.GetJoystickCount(), 2u);
    EXPECT_EQ(input.GetButtonCount(0), 10);  // SDL's order: the pad that stayed comes first
    EXPECT_EQ(input.GetButtonCount(1), 8);
    EXPECT_TRUE(input.JoypadAttached(0));
    EXPECT_TRUE(input.JoypadAttached(1));
    first->Button(4, true);
    input.Update();
    EXPECT_EQ(Record(input, 1).Button[4], 1);
}

TEST_F(COrunInputSdlTest, KeyboardReadsTheFedKeys) {
    COrunInput input;
    ASSERT_EQ(input.Initialize(nullptr, &window_), 1);
    EXPECT_EQ(input.GetJoystickCount(), 0u);
    EXPECT_EQ(input.GetButtonCount(0), 0);
    DInputFeedKey(DIK_Z, true);
    input.KeepPreviousKeys();
    input.Update();
    EXPECT_EQ(input.CurrentKeys()[DIK_Z], 0x80);
    EXPECT_EQ(input.PreviousKeys()[DIK_Z], 0x00);
    DInputFeedKey(DIK_Z, false);
    input.KeepPreviousKeys();
    input.Update();
    EXPECT_EQ(input.CurrentKeys()[DIK_Z], 0x00);
    EXPECT_EQ(input.PreviousKeys()[DIK_Z], 0x80);
}

// Pads with ids of their own, so that Wine's order is the plugging's (pads
// alike in every way come by SDL's index as text: 10 before 2).
std::unique_ptr<VirtualPad> NumberedPad(int i, int buttons) {
    return std::make_unique<VirtualPad>(
        PlainPadDesc(2, buttons, 0, "Numbered pad", static_cast<Uint16>(0x0100 + i)));
}

TEST_F(COrunInputSdlTest, SeventeenPadsFillSixteenSlots) {
    std::vector<std::unique_ptr<VirtualPad>> pads;
    for (int i = 0; i < 17; ++i) pads.push_back(NumberedPad(i, i + 1));
    COrunInput input;
    ASSERT_EQ(input.Initialize(nullptr, &window_), 1);
    ASSERT_EQ(input.GetJoystickCount(), 16u);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(input.GetButtonCount(i), static_cast<int>(i) + 1);
    pads[15]->Button(0, true);
    input.Update();
    EXPECT_EQ(Record(input, 15).Button[0], 1);
    EXPECT_EQ(Record(input, 14).AnyButton, 0);
}

// One SDL update serves the whole Update, yet every pad reads what changed
// since the previous Update.
TEST_F(COrunInputSdlTest, EveryPadReadsWhatChangedSinceThePreviousUpdate) {
    std::vector<std::unique_ptr<VirtualPad>> pads;
    for (int i = 0; i < 16; ++i) pads.push_back(NumberedPad(i, 32));
    COrunInput input;
    ASSERT_EQ(input.Initialize(nullptr, &window_), 1);
    ASSERT_EQ(input.GetJoystickCount(), 16u);
    input.Update();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 16; ++i) {
            pads[static_cast<std::size_t>(i)]->Button((i + round) % 32, true);
            pads[static_cast<std::size_t>(i)]->Axis(1, round % 2 == 0 ? -32768 : 0);
        }
        input.Update();
        for (uint32_t i = 0; i < 16; ++i) {
            const JoyButtonState record = Record(input, i);
            EXPECT_EQ(record.Button[(i + round) % 32], 1) << "pad " << i << ", round " << round;
            EXPECT_EQ(record.Up, round % 2 == 0 ? 1 : 0) << "pad " << i << ", round " << round;
        }
        for (int i = 0; i < 16; ++i)
            pads[static_cast<std::size_t>(i)]->Button((i + round) % 32, false);
    }
}

}  // namespace
