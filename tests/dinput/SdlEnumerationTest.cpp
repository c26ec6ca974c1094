// Enumeration of attached pads through the SDL backend and the instance GUIDs
// that open them.
#include <gtest/gtest.h>

#include <string>

#include "platform/dinput/SdlInstanceGuid.h"
#include "tests/dinput/VirtualPads.h"

namespace {

DWORD ButtonCount(IDirectInputDevice8A& device) {
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    EXPECT_EQ(device.GetCapabilities(&caps), DI_OK);
    return caps.dwButtons;
}

using EnumerationTest = SdlPadTest;

TEST_F(EnumerationTest, NoPadsOffersNothing) {
    InputRef input = CreateInput();
    ASSERT_TRUE(input);
    EXPECT_TRUE(EnumGameControllers(*input).empty());
}

TEST_F(EnumerationTest, OnePadIsOfferedAsAttachedGamePad) {
    VirtualPad pad(2, 4, 0);
    ASSERT_TRUE(pad.Attached());
    InputRef input = CreateInput();
    const auto offered = EnumGameControllers(*input);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].dwSize, sizeof(DIDEVICEINSTANCEA));
    EXPECT_EQ(offered[0].dwDevType, DI8DEVTYPE_GAMEPAD);
    EXPECT_STRNE(offered[0].tszProductName, "");
}

TEST_F(EnumerationTest, TwoPadsAreOfferedInSdlOrderAndOpenTheirOwnPad) {
    VirtualPad first(2, 3, 0);
    VirtualPad second(2, 7, 0);
    InputRef input = CreateInput();
    const auto offered = EnumGameControllers(*input);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_FALSE(offered[0].guidInstance == offered[1].guidInstance);

    DeviceRef pad0 = OpenPad(*input, offered[0].guidInstance);
    DeviceRef pad1 = OpenPad(*input, offered[1].guidInstance);
    ASSERT_TRUE(pad0 && pad1);
    EXPECT_EQ(ButtonCount(*pad0), 3u);
    EXPECT_EQ(ButtonCount(*pad1), 7u);
}

// Two models with the same ids: Wine's DirectInput offers them in the order
// of their GUIDs (WinePadOrder.h), whichever was plugged in first; so one of
// the two orders of plugging is not SDL's order.
struct TwinsCase {
    const char* name;
    bool a_first;
};

class SameIdsTest : public SdlPadTest, public ::testing::WithParamInterface<TwinsCase> {};

TEST_P(SameIdsTest, AreOfferedInTheOrderOfTheirGuids) {
    const SDL_VirtualJoystickDesc a = PlainPadDesc(2, 3, 0, "Twin a", 0x0040);
    const SDL_VirtualJoystickDesc b = PlainPadDesc(2, 3, 0, "Twin b", 0x0040);
    VirtualPad first(GetParam().a_first ? a : b);
    VirtualPad second(GetParam().a_first ? b : a);
    ASSERT_TRUE(first.Attached() && second.Attached());
    char first_guid[33] = {};
    char second_guid[33] = {};
    SDL_JoystickGetGUIDString(first.Guid(), first_guid, sizeof first_guid);
    SDL_JoystickGetGUIDString(second.Guid(), second_guid, sizeof second_guid);
    ASSERT_STRNE(first_guid, second_guid);
    const bool plugging_order = std::string(first_guid) < second_guid;

    InputRef input = CreateInput();
    const auto offered = EnumGameControllers(*input);
    ASSERT_EQ(offered.size(), 2u);
    const VirtualPad& expected = plugging_order ? first : second;
    EXPECT_TRUE(offered[0].guidInstance == MakeJoystickInstanceGuid(expected.InstanceId()))
        << offered[0].tszProductName << " offered first";
}

INSTANTIATE_TEST_SUITE_P(Plugging, SameIdsTest,
                         ::testing::Values(TwinsCase{"AFirst", true}, TwinsCase{"BFirst", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(EnumerationTest, InstanceGuidOutlivesAnotherPadGoingAway) {
    VirtualPad first(2, 3, 0);
    VirtualPad second(2, 7, 0);
    InputRef input = CreateInput();
    const auto before = EnumGameControllers(*input);
    ASSERT_EQ(before.size(), 2u);

    first.Unplug();  // the second pad's device index shifts from 1 to 0
    const auto after = EnumGameControllers(*input);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(after[0].guidInstance == before[1].guidInstance);

    DeviceRef pad = OpenPad(*input, before[1].guidInstance);
    ASSERT_TRUE(pad);
    EXPECT_EQ(ButtonCount(*pad), 7u);

    IDirectInputDevice8A* gone = reinterpret_cast<IDirectInputDevice8A*>(1);
    EXPECT_EQ(input->CreateDevice(before[0].guidInstance, &gone, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(gone, nullptr);
}

TEST_F(EnumerationTest, PadPluggedInAfterStartIsOffered) {
    InputRef input = CreateInput();
    EXPECT_TRUE(EnumGameControllers(*input).empty());
    VirtualPad pad(2, 2, 0);
    EXPECT_EQ(EnumGameControllers(*input).size(), 1u);
}

TEST_F(EnumerationTest, StopEndsTheEnumeration) {
    VirtualPad first(2, 2, 0);
    VirtualPad second(2, 2, 0);
    VirtualPad third(2, 2, 0);
    InputRef input = CreateInput();
    int calls = 0;
    EXPECT_EQ(input->EnumDevices(
                  DI8DEVCLASS_GAMECTRL,
                  [](const DIDEVICEINSTANCEA*, void* context) -> BOOL {
                      return ++*static_cast<int*>(context) == 2 ? DIENUM_STOP : DIENUM_CONTINUE;
                  },
                  &calls, DIEDFL_ATTACHEDONLY),
              DI_OK);
    EXPECT_EQ(calls, 2);
}

// A callback that unplugs the next pad: the pad is skipped, nothing is offered twice.
TEST_F(EnumerationTest, PadUnpluggedDuringEnumerationIsSkipped) {
    VirtualPad first(2, 2, 0);
    VirtualPad second(2, 2, 0);
    VirtualPad third(2, 2, 0);
    InputRef input = CreateInput();
    struct Context {
        VirtualPad* to_unplug;
        std::vector<GUID> seen;
    } context{&second, {}};
    input->EnumDevices(
        DI8DEVCLASS_GAMECTRL,
        [](const DIDEVICEINSTANCEA* instance, void* raw) -> BOOL {
            auto* c = static_cast<Context*>(raw);
            c->seen.push_back(instance->guidInstance);
            c->to_unplug->Unplug();
            return DIENUM_CONTINUE;
        },
        &context, DIEDFL_ATTACHEDONLY);
    ASSERT_EQ(context.seen.size(), 2u);
    EXPECT_FALSE(context.seen[0] == context.seen[1]);
}

TEST_F(EnumerationTest, OnlyGameControllersAreEnumerated) {
    VirtualPad pad(2, 2, 0);
    InputRef input = CreateInput();
    auto collect = [](const DIDEVICEINSTANCEA* instance, void* context) -> BOOL {
        static_cast<std::vector<DWORD>*>(context)->push_back(instance->dwDevType);
        return DIENUM_CONTINUE;
    };
    std::vector<DWORD> types;
    EXPECT_EQ(input->EnumDevices(DI8DEVCLASS_GAMECTRL, collect, &types, DIEDFL_ALLDEVICES), DI_OK);
    EXPECT_EQ(types, std::vector<DWORD>{DI8DEVTYPE_GAMEPAD});
    // The keyboard is created by its well-known GUID, never enumerated.
    // The classes of every device, other devices, pointers and keyboards.
    for (const DWORD other : {0u, 1u, 2u, 3u, 99u}) {
        types.clear();
        EXPECT_EQ(input->EnumDevices(other, collect, &types, DIEDFL_ALLDEVICES), DIERR_INVALIDPARAM)
            << "class " << other;
        EXPECT_TRUE(types.empty()) << "class " << other;
    }
    EXPECT_EQ(input->EnumDevices(DI8DEVCLASS_GAMECTRL, nullptr, nullptr, 0), DIERR_INVALIDPARAM);
}

TEST_F(EnumerationTest, CreateDeviceRejectsBadArguments) {
    VirtualPad pad(2, 2, 0);
    InputRef input = CreateInput();
    const auto offered = EnumGameControllers(*input);
    ASSERT_EQ(offered.size(), 1u);

    EXPECT_EQ(input->CreateDevice(offered[0].guidInstance, nullptr, nullptr), DIERR_INVALIDPARAM);
    IDirectInputDevice8A* device = nullptr;
    int outer = 0;
    EXPECT_EQ(input->CreateDevice(offered[0].guidInstance, &device, &outer), DIERR_NOAGGREGATION);
    EXPECT_EQ(device, nullptr);
    // The product GUID names a model, not an attached pad.
    EXPECT_EQ(input->CreateDevice(offered[0].guidProduct, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(input->CreateDevice(GUID_XAxis, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
}

}  // namespace
