// The joypad layer's start begun ahead on a thread of its own: the input
// object made afterwards must be the one a plain start makes (the same pads,
// the same reading of the Wine prefix), the start must count once, and a
// start nobody takes must not keep the process from ending.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dinput/DirectInput8Create.h"
#include "platform/dinput/SdlInstanceGuid.h"
#include "platform/dinput/SdlJoystickSubsystem.h"
#include "tests/dinput/VirtualPads.h"
#include "tests/dinput/WineEnvironment.h"

namespace {

const std::string kMapOff = "\"Map Controllers\"=dword:00000000";
const std::string kMapOn = "\"Map Controllers\"=dword:00000001";

struct AheadCase {
    const char* name;
    bool ahead;            // DInputStartAhead before the input object is made
    const char* busValue;  // the prefix's winebus value line; null: no prefix
    bool labelled;         // the controller is read as one (its buttons carry names)
};

class StartAheadTest : public SdlPadTest, public ::testing::WithParamInterface<AheadCase> {};

// Pads attached before the start, the prefix read on the thread: the object
// answers exactly as one from a start made in place.
TEST_P(StartAheadTest, InputIsAsFromAStartInPlace) {
    const AheadCase& c = GetParam();
    TempFolder temp;
    if (c.busValue != nullptr) temp.MakePrefix("pfx", SystemRegWithBusValue(c.busValue));
    const std::string game = c.busValue != nullptr ? temp.MakeFolder("pfx/drive_c/Games/Sorvane")
                                                   : temp.MakeFolder("game");
    ScopedGameFolder scope(game, temp.Path() + "/unused", temp.Path() + "/unused");
    VirtualPad plain(2, 6, 1);
    VirtualPad controller(6, 11, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER);

    if (c.ahead) DInputStartAhead();
    InputRef input = CreateInput();
    ASSERT_TRUE(input);
    const auto offered = EnumGameControllers(*input);
    ASSERT_EQ(offered.size(), 2u);
    // Both pads have no ids: Wine's order is that of their GUIDs.
    const bool plain_first =
        offered[0].guidInstance == MakeJoystickInstanceGuid(plain.InstanceId());
    DeviceRef first = OpenPad(*input, offered[plain_first ? 0 : 1].guidInstance);
    DeviceRef second = OpenPad(*input, offered[plain_first ? 1 : 0].guidInstance);
    ASSERT_TRUE(first && second);
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    ASSERT_EQ(first->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwButtons, 6u);
    ASSERT_EQ(second->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwButtons, c.labelled ? 10u : 11u);
    if (c.labelled)
        EXPECT_STREQ(second->ButtonLabel(0), "A");
    else
        EXPECT_EQ(second->ButtonLabel(0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Starts, StartAheadTest,
                         ::testing::Values(AheadCase{"InPlaceNoPrefix", false, nullptr, true},
                                           AheadCase{"AheadNoPrefix", true, nullptr, true},
                                           AheadCase{"InPlaceMapOff", false, kMapOff.c_str(),
                                                     false},
                                           AheadCase{"AheadMapOff", true, kMapOff.c_str(), false},
                                           AheadCase{"AheadMapOn", true, kMapOn.c_str(), true}),
                         [](const auto& test) { return std::string(test.param.name); });

using StartAheadCountTest = SdlPadTest;

// One start ahead at a time, none while started; the start taken counts as
// the first Start, so the subsystem stops with the last object and a later
// start ahead begins anew.
TEST_F(StartAheadCountTest, OneStartAtATimeAndCountedOnce) {
    EXPECT_TRUE(SdlJoystickSubsystem::StartAhead({}));
    EXPECT_FALSE(SdlJoystickSubsystem::StartAhead({})) << "one is under way";
    {
        InputRef input = CreateInput();
        ASSERT_TRUE(input);
        EXPECT_FALSE(SdlJoystickSubsystem::StartAhead({})) << "started";
        InputRef second = CreateInput();
        ASSERT_TRUE(second);
    }
    // Both objects gone: a new start ahead is taken by the next object alone.
    VirtualPad pad(2, 4, 0);
    EXPECT_TRUE(SdlJoystickSubsystem::StartAhead({}));
    InputRef input = CreateInput();
    ASSERT_TRUE(input);
    EXPECT_EQ(EnumGameControllers(*input).size(), 1u);
}

// What the caller asked to run on the thread is done when Start returns.
TEST_F(StartAheadCountTest, WorkOnTheThreadIsDoneWhenStartReturns) {
    int done = 0;
    ASSERT_TRUE(SdlJoystickSubsystem::StartAhead([&done] { done = 42; }));
    ASSERT_TRUE(SdlJoystickSubsystem::Start());
    EXPECT_EQ(done, 42);
    SdlJoystickSubsystem::Stop();
}

// Begun and never taken: the process still ends, normally.
TEST(StartAheadDeathTest, UntakenStartLetsTheProcessEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DInputStartAhead();
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
