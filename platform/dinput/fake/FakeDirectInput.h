// A scriptable stand-in for the joypad/keyboard API layer's backend, for
// tests only. Creating a FakeDirectInput installs it as the backend behind
// DirectInput8Create and joyGetNumDevs; destroying it puts back the backend
// that was active before.
//
//   sorvane::fake::FakeDirectInput fake;        // a keyboard, no controllers
//   fake.AddPad(10);                            // Joypad0: 10 buttons, X and Y
//   fake.AddPad({.buttons = 40, .axes = 4});    // Joypad1
//   fake.Pad(0).SetButton(3, true).SetAxis(0, -1000);
//   fake.Keyboard().SetKey(DIK_LSHIFT, true);
//   fake.SetDriverLimit(2);                     // what joyGetNumDevs answers
//   fake.Pad(0).SetAttached(false);             // pulled out ...
//   fake.RaiseDeviceChange();                   // ... and DInputDevicesChanged says so
//   fake.FailNext(Call::Poll, "Joypad0", DIERR_INPUTLOST);
//   fake.Fail(Call::SetCooperativeLevel, "Joypad1", E_FAIL);
//   ... run the code under test ...
//   fake.Calls();        // {"joyGetNumDevs", "DirectInput8Create", ...}
//   fake.LiveObjects();  // objects still holding references: {} when all were released
//   fake.Violations();   // misuse of released objects: {} for a sound caller
//
// The devices follow the contracts in IDirectInput8A.h and
// IDirectInputDevice8A.h: reference counting, the data format before
// Acquire, Acquire before Poll and GetDeviceState, the state size of the
// data format, DIPROP_RANGE and DIPROP_AXISMODE with well-formed headers,
// cooperative flags with one of exclusive/non-exclusive and one of
// foreground/background (any window handle is accepted).
//
// Objects are kept until the FakeDirectInput goes, so a call on an object
// whose last reference was given back is caught and listed in Violations()
// instead of touching freed memory. The FakeDirectInput must outlive every
// use of the objects it created (as DInputBackend.h requires of a backend).
// Single-threaded, like the code it serves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dinput/DInputBackend.h"
#include "platform/dinput/DInputTypes.h"
#include "platform/dinput/fake/FakeCall.h"
#include "platform/dinput/fake/FakeKeyboard.h"
#include "platform/dinput/fake/FakePad.h"

namespace sorvane::fake {

class FakeDevice;
class FakeInputObject;

class FakeDirectInput final : public DInputBackend {
public:
    /// What a failed GetDeviceState leaves in every byte of the caller's
    /// buffer (when its size is the device's state size: 256 for the keyboard,
    /// 80 for a controller). It reads as every button down and the stick far
    /// up-left, so a caller that uses a failed read shows up.
    static constexpr BYTE kFailedReadFill = 0xA5;

    /// Installs the double (see the top of this file).
    FakeDirectInput();
    /// Puts back the backend that was active before.
    ~FakeDirectInput() override;
    FakeDirectInput(const FakeDirectInput&) = delete;
    FakeDirectInput& operator=(const FakeDirectInput&) = delete;

    // --- The script -------------------------------------------------------

    /// Attaches a game controller and returns it. Controllers are offered by
    /// EnumDevices in the order added and are named "Joypad<n>" by that
    /// order. Throws std::invalid_argument for an impossible shape.
    FakePad& AddPad(uint32_t buttons, uint32_t axes = 2);
    FakePad& AddPad(PadConfig config);
    /// Controller `index` in the order added; throws std::out_of_range.
    FakePad& Pad(std::size_t index);
    std::size_t PadCount() const { return pads_.size(); }
    FakeKeyboard& Keyboard() { return keyboard_; }

    /// What joyGetNumDevs answers; 16 unless set.
    void SetDriverLimit(UINT limit) { driver_limit_ = limit; }

    /// The next DInputDevicesChanged answers true (once), as after a pad was
    /// plugged in or pulled out. AddPad and SetAttached do not raise it
    /// themselves, so that a test can change the pads first and decide when,
    /// and whether, the code under test is told.
    void RaiseDeviceChange() { device_change_ = true; }
    /// Whether a raised notice has not been taken yet.
    bool DeviceChangePending() const { return device_change_; }

    // --- Failures ---------------------------------------------------------
    // target: "" for any, else a CallRecord::target ("DirectInput",
    // "Keyboard", "Joypad1"; for CreateDevice the device being created).
    // Rules are tried in the order given; see Failure for what a result does.
    // Throws std::invalid_argument for AddRef, Release and JoyGetNumDevs.

    /// Every matching call from now on answers `result`.
    void Fail(Call call, std::string_view target, HRESULT result);
    /// Only the next matching call answers `result`.
    void FailNext(Call call, std::string_view target, HRESULT result);
    void Inject(Failure failure);
    void ClearFailures() { failures_.clear(); }

    // --- What happened ----------------------------------------------------

    /// Every call received, in order.
    const std::vector<CallRecord>& CallLog() const { return log_; }
    /// The call texts (CallRecord::Text), in order.
    std::vector<std::string> Calls() const;
    /// The call texts of one target only ("Joypad1"), in order; the creation
    /// of its devices counts as a call to it.
    std::vector<std::string> CallsTo(std::string_view target) const;
    void ClearCalls() { log_.clear(); }

    /// Names of the objects that still hold references, once per object:
    /// "DirectInput" for each input system object, then the devices
    /// ("Keyboard", "Joypad0") in creation order.
    std::vector<std::string> LiveObjects() const;
    /// Misuse caught: calls on an object after its last Release, and
    /// Release beyond the last reference. Empty for a sound caller.
    const std::vector<std::string>& Violations() const { return violations_; }
    /// The instance handle the latest DirectInput8Create passed.
    HINSTANCE LastCreateInstance() const { return last_instance_; }

    // --- DInputBackend ----------------------------------------------------
    HRESULT Create(HINSTANCE instance, IDirectInput8A** object) override;
    UINT JoyGetNumDevs() override;
    /// Takes the notice RaiseDeviceChange raised. Not in the call log: it is
    /// the layer's own check, not a call of an input object.
    bool DevicesChanged() override { return std::exchange(device_change_, false); }

private:
    friend class FakeDevice;
    friend class FakeInputObject;

    // Appends a record and returns its index; the result is filled in on return.
    std::size_t Record(Call call, std::string target, std::string detail = {},
                       std::string arguments = {});
    HRESULT Answer(std::size_t entry, HRESULT result);
    // The rule that applies to this call, if any (consumes one use of it).
    std::optional<Failure> TakeFailure(Call call, std::string_view target);
    void Violation(std::string text) { violations_.push_back(std::move(text)); }
    FakeUnit* FindUnit(const GUID& guid);
    IDirectInputDevice8A* NewDevice(FakeUnit& unit);

    DInputBackend* previous_ = nullptr;
    FakeKeyboard keyboard_;
    std::deque<FakePad> pads_;  // a deque keeps references to pads valid as more are added
    UINT driver_limit_ = 16;
    bool device_change_ = false;
    std::vector<Failure> failures_;
    std::vector<CallRecord> log_;
    std::vector<std::string> violations_;
    HINSTANCE last_instance_ = nullptr;
    std::vector<std::unique_ptr<FakeInputObject>> inputs_;
    std::vector<std::unique_ptr<FakeDevice>> devices_;
};

}  // namespace sorvane::fake
