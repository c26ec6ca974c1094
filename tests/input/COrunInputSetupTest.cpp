// Set-up and release of the input devices: the reports in order, what is
// taken and given back on every path, the driver limit and the slots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "input/COrunInput.h"
#include "platform/dinput/fake/FakeDirectInput.h"
#include "tests/input/LogCapture.h"

namespace {

using ::sorvane::fake::Call;
using ::sorvane::fake::Failure;
using ::sorvane::fake::FakeDirectInput;
using ::sorvane::fake::PadConfig;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace ::sorvane::testing;

// Neither handle refers to a real object. They are distinct non-null numbers, so the checks on
// LastCreateInstance and CooperativeWindow can tell that Initialize handed each one on unchanged.
HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x400000);
HWND const kWindow = reinterpret_cast<HWND>(0x1234);

// The arguments of the first call with this text.
std::string Arguments(const FakeDirectInput& fake, const std::string& text) {
    // The search runs from the oldest record, so for a call made several times, such as the range
    // setting of each axis, the arguments of the first one are answered.
    for (const auto& record : fake.CallLog())
        if (record.Text() == text) return record.arguments;
    // This text names the missing call, so a comparison with the expected arguments fails with a
    // readable message.
    return "<no call " + text + ">";
}

TEST(COrunInputSetup, NewObjectHoldsNothingAndReleaseReportsNothing) {
    FakeDirectInput fake;
    LogCapture log;
    {
        // The inner scope ends the object's life before the log and the call list are read, so the
        // checks after it cover the destructor too.
        COrunInput input;
        EXPECT_EQ(input.GetJoystickCount(), 0u);
        EXPECT_EQ(input.GetButtonCount(0), 0);
        EXPECT_EQ(input.CurrentKeys(), (std::array<uint8_t, 256>{}));
        EXPECT_EQ(input.PreviousKeys(), (std::array<uint8_t, 256>{}));
        input.Update();  // no keyboard device: nothing is read
        // Release answers 1 even when nothing was ever taken, and again on a repeated call.
        EXPECT_EQ(input.Release(), 1);
        EXPECT_EQ(input.Release(), 1);
    }
    EXPECT_THAT(log.Take(), IsEmpty());
    EXPECT_THAT(fake.Calls(), IsEmpty());
}

TEST(COrunInputSetup, TwoJoypadsAreSetUpReportedAndReleasedOnDestruction) {
    FakeDirectInput fake;
    fake.AddPad(10);
    // The second pad differs from the first in both numbers, so a button count or a number of axes
    // taken from the wrong device would show.
    fake.AddPad({.buttons = 40, .axes = 4});
    LogCapture log;
    {
        COrunInput input;
        ASSERT_EQ(input.Initialize(kInstance, kWindow), 1);

        // Take empties the log as it reads it. This list therefore holds the set-up alone, and the
        // Take after the scope holds the releases alone.
        const std::vector<std::string> reports = log.Take();
        EXPECT_EQ(
            reports,
            Concat(
                {KeyboardSetup(), {Init(LogCodeJoypadCount, 2)}, JoypadSetup(0), JoypadSetup(1)}));
        // The helper's texts, spelt out once.
        ASSERT_EQ(reports.size(), 13u);
        // Four keyboard reports, one count and four reports for each of two joypads make 13. Index
        // 0 is the first report, 4 the count and 12 the last report of joypad 1.
        EXPECT_EQ(reports[0],
                  "COrunInput::Initialize();DirectInput8インスタンスの作成に成功しました。");
        EXPECT_EQ(reports[4], "COrunInput::Initialize();ジョイスティックデバイスの接続数：2");
        EXPECT_EQ(
            reports[12],
            "COrunInput::Initialize();ジョイスティックデバイス[1]のプロパティを設定しました。");

        EXPECT_EQ(input.GetJoystickCount(), 2u);
        EXPECT_EQ(input.GetButtonCount(0), 10);
        EXPECT_EQ(input.GetButtonCount(1), 40);  // more than the record can show

        EXPECT_EQ(fake.LastCreateInstance(), kInstance);
        // The keyboard format must match the 256-byte key arrays that CurrentKeys and PreviousKeys
        // hand out, one byte for each key.
        EXPECT_EQ(fake.Keyboard().DataSize(), 256u);
        EXPECT_EQ(fake.Keyboard().CooperativeWindow(), kWindow);
        EXPECT_EQ(fake.Keyboard().CooperativeFlags(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            auto& pad = fake.Pad(i);
            EXPECT_EQ(pad.DataSize(), sizeof(DIJOYSTATE));
            EXPECT_EQ(pad.CooperativeWindow(), kWindow);
            EXPECT_EQ(pad.CooperativeFlags(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
            // The loop follows the number of axes of each pad, two for the first and four for the
            // second, so an axis left at its default range is noticed.
            for (uint32_t axis = 0; axis < pad.Config().axes; ++axis)
                EXPECT_EQ(pad.AxisRange(axis), (std::pair<LONG, LONG>{-1000, 1000})) << axis;
            // The mode belongs to the device and is set once, however many axes there are, while
            // the range is set once for each axis.
            EXPECT_EQ(pad.AxisModeSettings(), 1u);
            EXPECT_EQ(pad.AxisMode(), DIPROPAXISMODE_ABS);
            EXPECT_TRUE(pad.Acquired());
        }
        // Range appears twice because this pad has two axes. GetCapabilities at the end does not
        // come from Initialize but from the GetButtonCount(0) call above, so moving that call
        // changes this list.
        EXPECT_THAT(fake.CallsTo("Joypad0"),
                    ElementsAre("DirectInput.CreateDevice(Joypad0)", "Joypad0.SetDataFormat",
                                "Joypad0.SetCooperativeLevel", "Joypad0.EnumObjects",
                                "Joypad0.SetProperty(Range)", "Joypad0.SetProperty(Range)",
                                "Joypad0.SetProperty(AxisMode)", "Joypad0.Acquire",
                                "Joypad0.GetCapabilities"));
        // The driver limit is read before anything is created; the keyboard
        // is set up before the controllers are enumerated.
        const std::vector<std::string> calls = fake.Calls();
        // Both joypads are created during the enumeration, before either is configured. That is
        // why the count can be reported ahead of the first joypad's set-up, and why a later set-up
        // failure finds both devices already held.
        EXPECT_THAT(
            std::vector<std::string>(calls.begin(), calls.begin() + 8),
            ElementsAre("joyGetNumDevs", "DirectInput8Create", "DirectInput.CreateDevice(Keyboard)",
                        "Keyboard.SetDataFormat", "Keyboard.SetCooperativeLevel",
                        "DirectInput.EnumDevices", "DirectInput.CreateDevice(Joypad0)",
                        "DirectInput.CreateDevice(Joypad1)"));
        EXPECT_EQ(Arguments(fake, "DirectInput.EnumDevices"), "class=4 flags=1");
        EXPECT_EQ(Arguments(fake, "Joypad0.EnumObjects"), "flags=3");  // axes only
        // The range is addressed to one axis object, whereas the axis mode below is addressed to
        // the device with object 0. The limits are the same -1000 and 1000 that AxisRange showed
        // above.
        EXPECT_EQ(Arguments(fake, "Joypad0.SetProperty(Range)"),
                  "obj=0x2 how=2 min=-1000 max=1000");
        EXPECT_EQ(Arguments(fake, "Joypad0.SetProperty(AxisMode)"), "obj=0x0 how=0 data=0");
        // Clearing the calls inside the scope leaves just those of the destructor for the check
        // after it.
        fake.ClearCalls();
    }
    // The reports follow the order of release: keyboard, joypads by rising slot, then DirectInput,
    // which goes last because the devices were created through it.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              Rel(LogCodeKeyboardReleased), Rel(LogCodeJoypadReleased, 0),
                              Rel(LogCodeJoypadReleased, 1), Rel(LogCodeDirectInputReleased)}));
    // Each device is unacquired before it is released, and DirectInput outlasts them all.
    EXPECT_THAT(fake.Calls(),
                ElementsAre("Keyboard.Unacquire", "Keyboard.Release", "Joypad0.Unacquire",
                            "Joypad0.Release", "Joypad1.Unacquire", "Joypad1.Release",
                            "DirectInput.Release"));
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());
    EXPECT_THAT(fake.Violations(), IsEmpty());
}

TEST(COrunInputSetup, NoControllerAttachedIsASuccessWithNoJoypads) {
    FakeDirectInput fake;
    LogCapture log;
    COrunInput input;
    // An empty enumeration still answers 1 and reports a count of 0. That sets it apart from a
    // failed enumeration, which answers LogCodeJoypadEnumerationFailed.
    EXPECT_EQ(input.Initialize(kInstance, kWindow), 1);
    EXPECT_EQ(log.Take(), Concat({KeyboardSetup(), {Init(LogCodeJoypadCount, 0)}}));
    EXPECT_EQ(input.GetJoystickCount(), 0u);
    EXPECT_EQ(input.GetButtonCount(0), 0);
    fake.ClearCalls();
    // With the set-up calls cleared, one Update acquires the keyboard, reads it and makes no
    // joypad call.
    input.Update();
    EXPECT_THAT(fake.Calls(), ElementsAre("Keyboard.Acquire", "Keyboard.GetDeviceState"));
}

TEST(COrunInputSetup, ReleaseIsIdempotentAndLeavesNothingToPoll) {
    FakeDirectInput fake;
    fake.AddPad(8);
    // Locals are destroyed in reverse order, so the input object must be declared after the
    // double: its destructor then still finds the double installed.
    COrunInput input;
    ASSERT_EQ(input.Initialize(kInstance, kWindow), 1);
    // The capture begins after Initialize, which keeps the set-up reports out of the first Take.
    LogCapture log;
    EXPECT_EQ(input.Release(), 1);
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{Rel(LogCodeKeyboardReleased), Rel(LogCodeJoypadReleased, 0),
                                        Rel(LogCodeDirectInputReleased)}));
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());

    // From here on the call list and the log must both stay empty through a second Release, the
    // two queries and an Update.
    fake.ClearCalls();
    EXPECT_EQ(input.Release(), 1);
    EXPECT_EQ(input.GetJoystickCount(), 0u);
    EXPECT_EQ(input.GetButtonCount(0), 0);
    input.Update();
    EXPECT_THAT(log.Take(), IsEmpty());
    EXPECT_THAT(fake.Calls(), IsEmpty());
    EXPECT_THAT(fake.Violations(), IsEmpty());
}

// --- Driver joystick limit and the 16 slots --------------------------------

struct LimitCase {
    // Used as the last part of the test's name, so it must be unique within the suite and made of
    // characters that GoogleTest accepts there.
    std::string name;
    // The number joyGetNumDevs will answer. Zero does not mean that no controller may be taken:
    // the input code then applies no driver limit, as the case with limit 0 and two attached
    // shows.
    UINT driverLimit;
    // Controllers the double offers, which may exceed both the driver limit and the 16 slots.
    uint32_t attached;
    // The smallest of the attached number, the 16 slots and, unless it is 0, the driver limit.
    // With limit 20 and 18 attached this gives 16.
    uint32_t expectedCount;
};
// Shown by name: the default printer dumps the bytes, heap addresses
// included, into the test names that CTest registers.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

// The fixture carries nothing but the parameter; every run builds its own double, log and input
// object.
class COrunInputLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(COrunInputLimit, TakesControllersUpToTheLimitAndTheSlots) {
    const LimitCase& c = GetParam();
    FakeDirectInput fake;
    fake.SetDriverLimit(c.driverLimit);
    // Pad i gets 4 + i buttons, from 4 for the first to 20 for the seventeenth, so a button count
    // tells which controller sits in a slot.
    for (uint32_t i = 0; i < c.attached; ++i) fake.AddPad(4 + i);
    LogCapture log;
    {
        COrunInput input;
        ASSERT_EQ(input.Initialize(kInstance, kWindow), 1);
        EXPECT_EQ(input.GetJoystickCount(), c.expectedCount);
        // A controller within the limit is created exactly once. One beyond it is not created at
        // all, which is stricter than creating it and giving it back.
        for (uint32_t i = 0; i < c.attached; ++i)
            EXPECT_EQ(fake.Pad(i).DevicesCreated(), i < c.expectedCount ? 1u : 0u) << i;
        // The slots keep the order of enumeration: slot 0 answers 4 buttons, slot 1 answers 5, and
        // so on.
        for (uint32_t i = 0; i < c.expectedCount; ++i)
            EXPECT_EQ(input.GetButtonCount(i), static_cast<int32_t>(4 + i)) << i;
        // The index equal to the count is the first invalid one. With 16 joypads it lies just past
        // the last slot and must still answer 0.
        EXPECT_EQ(input.GetButtonCount(c.expectedCount), 0);
        std::vector<std::string> reports = log.Take();
        // Stops the test before the next line would index past the end: the four keyboard reports
        // have to precede the count at index 4.
        ASSERT_GE(reports.size(), 5u);
        EXPECT_EQ(reports[4], Init(LogCodeJoypadCount, static_cast<int>(c.expectedCount)));
    }
    // The expected list is built from the count, so a limit of 1 gives three lines: keyboard,
    // joypad 0 and DirectInput. A report for a controller that was not taken would break the
    // match.
    std::vector<std::string> released{Rel(LogCodeKeyboardReleased)};
    for (uint32_t i = 0; i < c.expectedCount; ++i)
        released.push_back(Rel(LogCodeJoypadReleased, static_cast<int>(i)));
    released.push_back(Rel(LogCodeDirectInputReleased));
    EXPECT_EQ(log.Take(), released);
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());
    EXPECT_THAT(fake.Violations(), IsEmpty());
}

// The cases make each bound decide in turn: the driver limit (2 of 3, 1 of 2), the attached number
// (limit 0 with 2) and the slots (limit 0 with 17, limit 20 with 18). With limit 16 and 17
// attached, the driver limit and the slots coincide.
INSTANTIATE_TEST_SUITE_P(
    Limits, COrunInputLimit,
    ::testing::Values(LimitCase{"Limit2With3Attached", 2, 3, 2},
                      LimitCase{"Limit0TakesAll", 0, 2, 2},
                      LimitCase{"Limit1With2Attached", 1, 2, 1},
                      LimitCase{"Limit16With17Attached", 16, 17, 16},
                      LimitCase{"Limit0With17AttachedFillsTheSlots", 0, 17, 16},
                      LimitCase{"Limit20With18AttachedFillsTheSlots", 20, 18, 16}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(COrunInputSetup, ControllerThatCannotBeCreatedIsPassedOver) {
    FakeDirectInput fake;
    fake.SetDriverLimit(1);
    fake.AddPad(6);
    fake.AddPad(9);
    // The rule is tied to the name Joypad0, so creating Joypad1 still succeeds. If the failed
    // attempt used up the limit of 1, the count would come out as 0.
    fake.Fail(Call::CreateDevice, "Joypad0", DIERR_DEVICENOTREG);
    LogCapture log;
    {
        COrunInput input;
        ASSERT_EQ(input.Initialize(kInstance, kWindow), 1);
        // The next controller takes slot 0 and is the one the limit counts.
        EXPECT_EQ(input.GetJoystickCount(), 1u);
        // Nine buttons identify the second controller; the one that failed has six.
        EXPECT_EQ(input.GetButtonCount(0), 9);
        // The number in these reports is the slot, not the place in the enumeration: the double's
        // Joypad1 is reported as joypad 0. The controller passed over leaves no report.
        EXPECT_EQ(log.Take(),
                  Concat({KeyboardSetup(), {Init(LogCodeJoypadCount, 1)}, JoypadSetup(0)}));
    }
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{Rel(LogCodeKeyboardReleased), Rel(LogCodeJoypadReleased, 0),
                                        Rel(LogCodeDirectInputReleased)}));
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());
}

TEST(COrunInputSetup, FailedAxisRangeStopsThatJoypadsAxesWithoutAReport) {
    FakeDirectInput fake;
    fake.AddPad({.buttons = 4, .axes = 3});
    // The failure hits a single call, so ranges for the second and third axes would succeed if
    // they were tried. Their absence from the call list below shows that the axis enumeration was
    // stopped.
    fake.FailNext(Call::SetProperty, "Joypad0", E_FAIL);  // the first range
    LogCapture log;
    COrunInput input;
    EXPECT_EQ(input.Initialize(kInstance, kWindow), 1);
    EXPECT_EQ(log.Take(), Concat({KeyboardSetup(), {Init(LogCodeJoypadCount, 1)}, JoypadSetup(0)}));
    // One Range call for three axes, yet the axis mode and Acquire still follow, and both the
    // result and the log look like those of a complete set-up.
    EXPECT_THAT(fake.CallsTo("Joypad0"),
                ElementsAre("DirectInput.CreateDevice(Joypad0)", "Joypad0.SetDataFormat",
                            "Joypad0.SetCooperativeLevel", "Joypad0.EnumObjects",
                            "Joypad0.SetProperty(Range)", "Joypad0.SetProperty(AxisMode)",
                            "Joypad0.Acquire"));
}

TEST(COrunInputSetup, GetButtonCountAnswersZeroWhenTheDeviceCannotTell) {
    FakeDirectInput fake;
    fake.AddPad(12);
    COrunInput input;
    ASSERT_EQ(input.Initialize(kInstance, kWindow), 1);
    // The failure applies once. The first query answers 0, and the second asks the device again
    // and gets 12, so a failed answer is not remembered.
    fake.FailNext(Call::GetCapabilities, "Joypad0", E_FAIL);
    EXPECT_EQ(input.GetButtonCount(0), 0);
    EXPECT_EQ(input.GetButtonCount(0), 12);
    // DIDEVCAPS has eleven 4-byte fields, 44 bytes in all. The caller must put that size into the
    // structure before the call, or the double refuses it.
    EXPECT_EQ(fake.CallLog().back().arguments, "size=44");

    fake.ClearCalls();
    EXPECT_EQ(input.GetButtonCount(1), 0);  // equal to the count: DirectInput is not asked
    // The largest index, which would be -1 if taken as signed, is turned down in the same way
    // without reaching the device.
    EXPECT_EQ(input.GetButtonCount(0xFFFFFFFFu), 0);
    EXPECT_THAT(fake.Calls(), IsEmpty());
}

TEST(COrunInputSetup, SecondInitializeGivesBackWhatTheFirstTook) {
    FakeDirectInput fake;
    fake.AddPad(5);
    COrunInput input;
    ASSERT_EQ(input.Initialize(kInstance, kWindow), 1);
    ASSERT_EQ(input.Initialize(kInstance, kWindow), 1);
    EXPECT_EQ(input.GetJoystickCount(), 1u);
    EXPECT_THAT(fake.LiveObjects(), ElementsAre("DirectInput", "Keyboard", "Joypad0"));
    // Released by hand because the object is still in scope at the next check. Any reference left
    // over from the first Initialize would keep an object in the live list.
    input.Release();
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());
}

// --- Failure paths ----------------------------------------------------------

struct FailureCase {
    std::string name;
    // Sets the failure rule on the double. It runs after the pads are added and before Initialize.
    std::function<void(FakeDirectInput&)> inject;
    // A failure up to and including the enumeration answers its log code; a failure while a joypad
    // is being configured answers the HRESULT of the failing call itself.
    int32_t expectedResult;
    // Holds release reports as well: when a keyboard step fails, what was taken is given back
    // before the failure is reported.
    std::vector<std::string> initializeReports;
    std::vector<std::string> live;  // objects held after Initialize
    uint32_t expectedCount;
    // Empty when Initialize has already released everything, since the destructor then finds
    // nothing left.
    std::vector<std::string> destructionReports;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// A failing HRESULT other than E_FAIL, the double's answer to misuse, so that a result passed
// through unchanged can be recognised. The cast is needed because the literal does not fit a
// signed 32-bit value.
constexpr HRESULT kFailure = static_cast<HRESULT>(0x80070005u);

// The cases fall into three groups. A DirectInput or keyboard failure leaves nothing held, a
// failed enumeration keeps DirectInput and the keyboard but no joypad, and a failed joypad set-up
// keeps everything taken so far, with the count still at 2.
std::vector<FailureCase> FailureCases() {
    // Both joypads are released at destruction even if set-up stopped at the first and never
    // reached the second.
    const std::vector<std::string> releaseAll = {
        Rel(LogCodeKeyboardReleased), Rel(LogCodeJoypadReleased, 0), Rel(LogCodeJoypadReleased, 1),
        Rel(LogCodeDirectInputReleased)};
    // Enumeration creates both devices before either is configured, so both are alive whichever
    // joypad fails.
    const std::vector<std::string> allLive = {"DirectInput", "Keyboard", "Joypad0", "Joypad1"};
    // clang-format off
    return {
        {"DirectInputCreation", [](FakeDirectInput& f) { f.Fail(Call::Create, "", kFailure); },
         LogCodeDirectInputFailed, {Init(LogCodeDirectInputFailed)}, {}, 0, {}},
        {"KeyboardCreation",
         [](FakeDirectInput& f) { f.Fail(Call::CreateDevice, "Keyboard", kFailure); }, LogCodeKeyboardCreateFailed,
         {Init(LogCodeDirectInputCreated), Rel(LogCodeDirectInputReleased), Init(LogCodeKeyboardCreateFailed)}, {}, 0, {}},
        {"KeyboardDataFormat",
         [](FakeDirectInput& f) { f.Fail(Call::SetDataFormat, "Keyboard", kFailure); }, LogCodeKeyboardFormatFailed,
         {Init(LogCodeDirectInputCreated), Init(LogCodeKeyboardCreated), Rel(LogCodeKeyboardReleased), Rel(LogCodeDirectInputReleased), Init(LogCodeKeyboardFormatFailed)}, {}, 0, {}},
        {"KeyboardCooperativeLevel",
         [](FakeDirectInput& f) { f.Fail(Call::SetCooperativeLevel, "Keyboard", kFailure); },
         LogCodeKeyboardCooperationFailed,
         {Init(LogCodeDirectInputCreated), Init(LogCodeKeyboardCreated), Init(LogCodeKeyboardFormatSet), Rel(LogCodeKeyboardReleased), Rel(LogCodeDirectInputReleased), Init(LogCodeKeyboardCooperationFailed)},
         {}, 0, {}},
        // The enumeration offers one controller, which is taken, then fails.
        {"EnumDevicesAfterTakingOne",
         [](FakeDirectInput& f) {
             // One of the two pads reaches the callback before the failure. It is given back
             // without a release report, so the expected reports hold the failure alone and the
             // live list has no joypad.
             f.Inject(Failure{.call = Call::EnumDevices, .result = kFailure, .offered = 1});
         },
         LogCodeJoypadEnumerationFailed, Concat({KeyboardSetup(), {Init(LogCodeJoypadEnumerationFailed)}}), {"DirectInput", "Keyboard"}, 0,
         {Rel(LogCodeKeyboardReleased), Rel(LogCodeDirectInputReleased)}},
        {"JoypadDataFormat",
         [](FakeDirectInput& f) { f.Fail(Call::SetDataFormat, "Joypad1", kFailure); }, kFailure,
         Concat({KeyboardSetup(), {Init(LogCodeJoypadCount, 2)}, JoypadSetup(0),
                 {Init(LogCodeJoypadSetupStarted, 1), Init(LogCodeJoypadFormatFailed)}}),
         allLive, 2, releaseAll},
        {"JoypadCooperativeLevel",
         [](FakeDirectInput& f) { f.Fail(Call::SetCooperativeLevel, "Joypad0", kFailure); },
         kFailure,
         Concat({KeyboardSetup(), {Init(LogCodeJoypadCount, 2), Init(LogCodeJoypadSetupStarted, 0), Init(LogCodeJoypadFormatSet, 0),
                                   Init(LogCodeJoypadCooperationFailed)}}),
         allLive, 2, releaseAll},
        {"JoypadEnumObjects",
         [](FakeDirectInput& f) { f.Fail(Call::EnumObjects, "Joypad0", DIERR_INVALIDPARAM); },
         DIERR_INVALIDPARAM,
         Concat({KeyboardSetup(), {Init(LogCodeJoypadCount, 2), Init(LogCodeJoypadSetupStarted, 0), Init(LogCodeJoypadFormatSet, 0),
                                   Init(LogCodeJoypadCooperationSet, 0), Init(LogCodeJoypadPropertyFailed)}}),
         allLive, 2, releaseAll},
        // Joypad1's two axis ranges are let through; the axis mode fails.
        {"JoypadAxisMode",
         [](FakeDirectInput& f) {
             // The skip must equal the number of axes, because a pad gets one range call for each
             // axis before the axis mode. If the default of two axes changes, this number has to
             // change with it.
             f.Inject(Failure{.call = Call::SetProperty, .target = "Joypad1", .result = kFailure,
                              .skip = 2});
         },
         kFailure,
         Concat({KeyboardSetup(), {Init(LogCodeJoypadCount, 2)}, JoypadSetup(0),
                 {Init(LogCodeJoypadSetupStarted, 1), Init(LogCodeJoypadFormatSet, 1), Init(LogCodeJoypadCooperationSet, 1), Init(LogCodeJoypadPropertyFailed)}}),
         allLive, 2, releaseAll},
    };
    // clang-format on
}

class COrunInputFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(COrunInputFailure, ReportsReleasesAndAnswersAsDocumented) {
    const FailureCase& c = GetParam();
    FakeDirectInput fake;
    fake.AddPad(10);
    fake.AddPad(12);
    // The rule must be in place before Initialize, because the failures concern calls made during
    // set-up.
    c.inject(fake);
    LogCapture log;
    {
        COrunInput input;
        EXPECT_EQ(input.Initialize(kInstance, kWindow), c.expectedResult);
        EXPECT_EQ(log.Take(), c.initializeReports);
        EXPECT_EQ(fake.LiveObjects(), c.live);
        EXPECT_EQ(input.GetJoystickCount(), c.expectedCount);
        // Ten buttons belong to the first pad. It can be asked whenever joypads are held, even if
        // its own set-up was the one that failed.
        EXPECT_EQ(input.GetButtonCount(0), c.expectedCount > 0 ? 10 : 0);

        // Whatever was left behind stays safe to poll and to ask.
        fake.ClearCalls();
        // Polled twice, so that the second call also meets whatever state the first one left.
        input.Update();
        input.Update();
        JoyButtonState state{};
        for (uint32_t i = 0; i < c.expectedCount; ++i) input.GetJoyButton(state, i);
        // Every non-empty live list in the cases contains the keyboard, so a non-empty list is
        // enough to tell that it was kept.
        const bool keyboardKept = !c.live.empty();
        EXPECT_EQ(fake.CallsTo("Keyboard").empty(), !keyboardKept);
        if (c.expectedCount == 0) {
            EXPECT_THAT(fake.CallsTo("Joypad0"), IsEmpty());
            EXPECT_THAT(fake.CallsTo("Joypad1"), IsEmpty());
        }
        // Drops whatever the polling wrote, so that the next Take holds the destructor's reports
        // alone.
        log.Take();
    }
    EXPECT_EQ(log.Take(), c.destructionReports);
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());
    EXPECT_THAT(fake.Violations(), IsEmpty());
}

// The case name completes the test name, for example
// Paths/COrunInputFailure.ReportsReleasesAndAnswersAsDocumented/KeyboardCreation.
INSTANTIATE_TEST_SUITE_P(Paths, COrunInputFailure, ::testing::ValuesIn(FailureCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST(COrunInputSetup, JoypadsTakenBeforeAFailedEnumerationAreGivenBackAtOnce) {
    FakeDirectInput fake;
    fake.AddPad(10);
    fake.AddPad(12);
    // Both pads are offered before the call fails, so two devices have to be given back, where the
    // table's case has one.
    fake.Inject(Failure{.call = Call::EnumDevices, .result = kFailure, .offered = 2});
    COrunInput input;
    EXPECT_EQ(input.Initialize(kInstance, kWindow), LogCodeJoypadEnumerationFailed);
    // DevicesCreated still counts a device after its release, while References shows what is held
    // now. One created and none referenced together prove that the pad was taken and given back,
    // and the input object is still alive, so its destructor cannot have done it.
    EXPECT_EQ(fake.Pad(0).DevicesCreated(), 1u);
    EXPECT_EQ(fake.Pad(1).DevicesCreated(), 1u);
    EXPECT_EQ(fake.Pad(0).References(), 0u);
    EXPECT_EQ(fake.Pad(1).References(), 0u);
    EXPECT_EQ(input.GetJoystickCount(), 0u);
}

}  // namespace
