// The joypad layer's test double: that its devices keep the interface
// contracts the input code relies on, and that its failure rules, call log
// and misuse checks work as documented.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dinput/DirectInput8Create.h"
#include "platform/dinput/fake/FakeDirectInput.h"

namespace {

using ::sorvane::fake::Call;
using ::sorvane::fake::Failure;
using ::sorvane::fake::FakeDirectInput;
using ::sorvane::fake::FakePad;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The caller owns the one reference returned and has to release it. A failed creation is recorded
// as a test failure, but the function still returns, then with null.
IDirectInput8A* CreateInput() {
    IDirectInput8A* input = nullptr;
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &input, nullptr),
              DI_OK);
    return input;
}

// Index is the pad's place in the order of AddPad. The device comes back without a data format and
// unacquired, and the caller owns its single reference.
IDirectInputDevice8A* CreatePad(IDirectInput8A* input, uint32_t index) {
    IDirectInputDevice8A* device = nullptr;
    EXPECT_EQ(input->CreateDevice(sorvane::fake::FakePadGuid(index), &device, nullptr), DI_OK);
    return device;
}

// The context must point to a vector of strings, to which each offered name is added. The callback
// asks to continue each time, so an enumeration that ends early was ended by the double.
BOOL Collect(const DIDEVICEINSTANCEA* instance, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(instance->tszInstanceName);
    return DIENUM_CONTINUE;
}

TEST(FakeDirectInput, InstallsItselfAndPutsBackThePreviousBackend) {
    FakeDirectInput outer;
    outer.SetDriverLimit(3);
    {
        FakeDirectInput inner;
        inner.SetDriverLimit(7);
        // The double created last answers. Its destructor puts the outer one back, which then
        // answers 3 again and has logged that one call alone.
        EXPECT_EQ(joyGetNumDevs(), 7u);
    }
    EXPECT_EQ(joyGetNumDevs(), 3u);
    EXPECT_THAT(outer.Calls(), ElementsAre("joyGetNumDevs"));
}

TEST(FakeDirectInput, DevicesKeepTheInterfaceContracts) {
    FakeDirectInput fake;
    fake.AddPad(6);
    IDirectInput8A* input = CreateInput();
    IDirectInputDevice8A* pad = CreatePad(input, 0);
    DIJOYSTATE state{};

    // Nothing can be read before a data format is set and the device acquired.
    EXPECT_EQ(pad->Acquire(), DIERR_INVALIDPARAM);
    // A joypad refuses the keyboard's format, and the refusal leaves the device free to take the
    // right one on the next line.
    EXPECT_EQ(pad->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
    EXPECT_EQ(pad->SetDataFormat(&c_dfDIJoystick), DI_OK);
    EXPECT_EQ(pad->Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(pad->GetDeviceState(sizeof(state), &state), DIERR_NOTACQUIRED);
    EXPECT_EQ(pad->Acquire(), DI_OK);
    // DI_NOEFFECT is a success code, so code that tests with FAILED treats a second Acquire as
    // fine.
    EXPECT_EQ(pad->Acquire(), DI_NOEFFECT);
    // The size has to match the data format that was set; 256 bytes would fit the keyboard's.
    EXPECT_EQ(pad->GetDeviceState(256, &state), DIERR_INVALIDPARAM);
    EXPECT_EQ(pad->Poll(), DI_OK);
    EXPECT_EQ(pad->GetDeviceState(sizeof(state), &state), DI_OK);

    // Cooperation needs one of each pair of flags.
    EXPECT_EQ(pad->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    // Naming both sides of a pair is refused here, and naming neither side of the exclusive pair
    // is refused below.
    EXPECT_EQ(
        pad->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_EXCLUSIVE | DISCL_FOREGROUND),
        DIERR_INVALIDPARAM);
    EXPECT_EQ(pad->SetCooperativeLevel(nullptr, DISCL_BACKGROUND), DIERR_INVALIDPARAM);

    DIDEVCAPS caps{};
    // The structure is still zeroed, so its dwSize is 0 and the call is turned down until the size
    // is filled in.
    EXPECT_EQ(pad->GetCapabilities(&caps), DIERR_INVALIDPARAM);
    caps.dwSize = sizeof(caps);
    EXPECT_EQ(pad->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwButtons, 6u);
    EXPECT_EQ(caps.dwAxes, 2u);

    // Ranges: by id, for a real axis, with min below max.
    DIPROPRANGE range{
        {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), FakePad::AxisType(1), DIPH_BYID}, -10, 10};
    EXPECT_EQ(pad->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    EXPECT_EQ(fake.Pad(0).AxisRange(1), (std::pair<LONG, LONG>{-10, 10}));
    // The axes are numbered 0 and 1, so 2 is the first that does not exist.
    range.diph.dwObj = FakePad::AxisType(2);  // the pad has two axes
    EXPECT_EQ(pad->SetProperty(DIPROP_RANGE, &range.diph), DIERR_OBJECTNOTFOUND);
    range.diph.dwObj = FakePad::AxisType(0);
    // The upper limit is still 10, so the range is now 10 to 10: equal limits are refused, not
    // just reversed ones.
    range.lMin = 10;
    EXPECT_EQ(pad->SetProperty(DIPROP_RANGE, &range.diph), DIERR_INVALIDPARAM);
    DIPROPDWORD mode{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 7};
    EXPECT_EQ(pad->SetProperty(DIPROP_AXISMODE, &mode.diph), DIERR_INVALIDPARAM);
    EXPECT_EQ(pad->SetProperty(GUID_XAxis, &mode.diph), DIERR_UNSUPPORTED);

    // Reference counting: the device goes with its last reference.
    EXPECT_EQ(pad->AddRef(), 2u);
    // The device starts with one reference and AddRef makes two, so this Release leaves it alive
    // and the next one ends it.
    EXPECT_EQ(pad->Release(), 1u);
    EXPECT_THAT(fake.LiveObjects(), ElementsAre("DirectInput", "Joypad0"));
    EXPECT_EQ(pad->Release(), 0u);
    // The pad was still acquired at its last Release. The double drops the acquisition with the
    // object and counts no violation for it.
    EXPECT_FALSE(fake.Pad(0).Acquired());
    EXPECT_EQ(input->Release(), 0u);
    EXPECT_THAT(fake.LiveObjects(), IsEmpty());
    EXPECT_THAT(fake.Violations(), IsEmpty());
}

TEST(FakeDirectInput, CallsOnReleasedObjectsAreCaughtNotExecuted) {
    FakeDirectInput fake;
    fake.AddPad(4);
    IDirectInput8A* input = CreateInput();
    IDirectInputDevice8A* pad = CreatePad(input, 0);
    pad->Release();
    // The double still answers through a pointer whose object has been released, so the call can
    // be recorded and refused instead of touching freed memory.
    EXPECT_EQ(pad->Poll(), E_FAIL);
    EXPECT_EQ(pad->Release(), 0u);
    input->Release();
    IDirectInputDevice8A* device = nullptr;
    EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, &device, nullptr), E_FAIL);
    EXPECT_EQ(device, nullptr);
    EXPECT_THAT(fake.Violations(), ElementsAre("Joypad0.Poll after its last Release",
                                               "Joypad0.Release after its last Release",
                                               "DirectInput.CreateDevice after its last Release"));
}

TEST(FakeDirectInput, EnumerationOffersAttachedControllersInOrder) {
    FakeDirectInput fake;
    fake.AddPad(4);
    // A detached pad keeps its index and name, so the attached-only list below goes from Joypad0
    // to Joypad2.
    fake.AddPad(4).SetAttached(false);
    fake.AddPad(4);
    IDirectInput8A* input = CreateInput();
    std::vector<std::string> offered;
    EXPECT_EQ(input->EnumDevices(DI8DEVCLASS_GAMECTRL, Collect, &offered, DIEDFL_ATTACHEDONLY),
              DI_OK);
    EXPECT_THAT(offered, ElementsAre("Joypad0", "Joypad2"));
    // The callback appends, so the names of the first enumeration have to be removed before the
    // second.
    offered.clear();
    EXPECT_EQ(input->EnumDevices(DI8DEVCLASS_GAMECTRL, Collect, &offered, DIEDFL_ALLDEVICES),
              DI_OK);
    EXPECT_THAT(offered, ElementsAre("Joypad0", "Joypad1", "Joypad2"));
    // Only game controllers are ever asked for; 0 would be every class.
    EXPECT_EQ(input->EnumDevices(0, Collect, &offered, DIEDFL_ALLDEVICES), DIERR_INVALIDPARAM);

    // Starts as a non-null value, so the null check below proves that the failing call wrote to
    // the pointer.
    IDirectInputDevice8A* device = reinterpret_cast<IDirectInputDevice8A*>(1);
    EXPECT_EQ(input->CreateDevice(sorvane::fake::FakePadGuid(1), &device, nullptr),
              DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
    input->Release();
}

TEST(FakeDirectInput, FailureRulesSkipCountAndOffer) {
    FakeDirectInput fake;
    fake.AddPad(4);
    fake.AddPad(4);
    fake.AddPad(4);
    IDirectInput8A* input = CreateInput();
    IDirectInputDevice8A* pad = CreatePad(input, 0);
    pad->SetDataFormat(&c_dfDIJoystick);
    pad->Acquire();

    // Skip 1 lets the first Poll through, times 2 fails the second and third, and the fourth
    // succeeds again.
    fake.Inject(Failure{
        .call = Call::Poll, .target = "Joypad0", .result = DIERR_INPUTLOST, .skip = 1, .times = 2});
    EXPECT_EQ(pad->Poll(), DI_OK);
    EXPECT_EQ(pad->Poll(), DIERR_INPUTLOST);
    EXPECT_EQ(pad->Poll(), DIERR_INPUTLOST);
    EXPECT_EQ(pad->Poll(), DI_OK);
    EXPECT_TRUE(fake.Pad(0).Acquired());  // an injected failure has no effect of its own

    // A succeeding result is answered by a call that does its work.
    fake.Pad(0).SetButton(2, true);
    // DI_NOEFFECT counts as success, so the read still fills the state: button 2 arrives as 0x80,
    // the high bit that marks a pressed button.
    fake.FailNext(Call::GetDeviceState, "Joypad0", DI_NOEFFECT);
    DIJOYSTATE state{};
    EXPECT_EQ(pad->GetDeviceState(sizeof(state), &state), DI_NOEFFECT);
    EXPECT_EQ(state.rgbButtons[2], 0x80);

    // A failed read leaves the fill pattern.
    fake.FailNext(Call::GetDeviceState, "", E_FAIL);
    EXPECT_EQ(pad->GetDeviceState(sizeof(state), &state), E_FAIL);
    // The pattern covers the whole structure, including the button read before, so code that uses
    // the data of a failed read gets neither zeroes nor the old state.
    DIJOYSTATE filled;
    std::memset(&filled, FakeDirectInput::kFailedReadFill, sizeof(filled));
    EXPECT_EQ(std::memcmp(&state, &filled, sizeof(state)), 0);

    // An enumeration offers the given number of items before failing.
    fake.Inject(Failure{.call = Call::EnumDevices, .result = E_FAIL, .offered = 2});
    std::vector<std::string> offered;
    // Three pads are attached and the callback keeps asking for more, so the two names below show
    // that the rule ended the enumeration.
    EXPECT_EQ(input->EnumDevices(DI8DEVCLASS_GAMECTRL, Collect, &offered, DIEDFL_ATTACHEDONLY),
              E_FAIL);
    EXPECT_THAT(offered, ElementsAre("Joypad0", "Joypad1"));
    EXPECT_EQ(fake.CallLog().back().Text(), "DirectInput.EnumDevices");
    EXPECT_EQ(fake.CallLog().back().result, E_FAIL);

    // Release answers a reference count and not an HRESULT, so a failure rule for it is rejected
    // as soon as it is set.
    EXPECT_THROW(fake.Fail(Call::Release, "", E_FAIL), std::invalid_argument);
    pad->Release();
    input->Release();
}

TEST(FakeDirectInput, QueuedStatesAreReportedOnePerRead) {
    FakeDirectInput fake;
    DIJOYSTATE first{}, second{};
    first.lX = 1;
    second.lX = 2;
    // The states are reported in the order they are queued.
    fake.AddPad(4).QueueState(first).QueueState(second);
    IDirectInput8A* input = CreateInput();
    IDirectInputDevice8A* pad = CreatePad(input, 0);
    pad->SetDataFormat(&c_dfDIJoystick);
    pad->Acquire();
    DIJOYSTATE state{};
    std::vector<LONG> xs;
    // One read more than there are queued states: the reads give 1, then 2, and the third repeats
    // the last state.
    for (int i = 0; i < 3; ++i) {
        pad->GetDeviceState(sizeof(state), &state);
        xs.push_back(state.lX);
    }
    EXPECT_THAT(xs, ElementsAre(1, 2, 2));
    pad->Release();
    input->Release();
}

TEST(FakeDirectInput, DeviceChangeNoticeIsTakenOnceAndNotLogged) {
    FakeDirectInput outer;
    outer.RaiseDeviceChange();
    {
        // The installed double answers; the other keeps its notice.
        FakeDirectInput inner;
        // The notice raised on the outer double must not be seen here, and this check must not use
        // it up either.
        EXPECT_FALSE(DInputDevicesChanged());
        inner.RaiseDeviceChange();
        inner.RaiseDeviceChange();  // raised twice before a check: told once
        EXPECT_TRUE(inner.DeviceChangePending());
        EXPECT_TRUE(DInputDevicesChanged());
        EXPECT_FALSE(inner.DeviceChangePending());
        EXPECT_FALSE(DInputDevicesChanged());
        EXPECT_THAT(inner.Calls(), IsEmpty());
    }
    EXPECT_TRUE(outer.DeviceChangePending());
    // The inner double is gone and the outer one is installed again, so its notice from before the
    // inner scope is told now.
    EXPECT_TRUE(DInputDevicesChanged());
}

TEST(FakeDirectInput, ScriptMisuseThrows) {
    FakeDirectInput fake;
    FakePad& pad = fake.AddPad(10);
    // Ten buttons are numbered 0 to 9, and likewise the two default axes are 0 and 1.
    EXPECT_THROW(pad.SetButton(10, true), std::out_of_range);
    EXPECT_THROW(pad.SetAxisValue(2, 0), std::out_of_range);
    // This pad has no POV hat by default, so even index 0 is out of range.
    EXPECT_THROW(pad.SetPov(0, 0), std::out_of_range);
    EXPECT_THROW(fake.Pad(1), std::out_of_range);
    // DIJOYSTATE has room for eight axis values, six named ones and two sliders, so a ninth axis
    // could not be reported.
    EXPECT_THROW(fake.AddPad({.buttons = 4, .axes = 9}), std::invalid_argument);
}

}  // namespace
