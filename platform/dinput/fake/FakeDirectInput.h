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
// The devices are the layer's own DeviceBase over the scripted units, so they
// keep exactly the rules the SDL devices keep (DeviceBase.h); only what a
// device has and reads comes from the script. Controllers take relative axes
// too and record the mode; the keyboard has no properties. Enumeration offers
// game controllers (DI8DEVCLASS_GAMECTRL) only. Recording and failure
// injection sit in the objects the caller holds (RecordingInput,
// RecordingDevice), in front of those devices.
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
#include "platform/dinput/fake/RecordingDevice.h"
#include "platform/dinput/fake/RecordingInput.h"

namespace sorvane::fake {

class FakeInputObject;
class RecordingDevice;
class RecordingInput;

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
    friend class FakeInputObject;
    friend class RecordingDevice;
    friend class RecordingInput;

    /// Records `call` on `target`, then: a call on an object whose last
    /// reference is gone (`alive` false) is listed in Violations and answers
    /// E_FAIL; a failing rule answers its result without running `work`,
    /// except that an enumeration first runs it offering at most the rule's
    /// `offered` items; otherwise `work` runs and a succeeding rule's result
    /// replaces its answer. `work` takes how many items an enumeration may
    /// offer (-1: all) and answers the call's own result.
    template <typename Work>
    HRESULT Intercept(Call call, const std::string& target, bool alive, Work&& work,
                      std::string detail = {}, std::string arguments = {});
    /// Records AddRef (`delta` 1) or Release (-1) on `target` and applies it
    /// to `references` unless the last reference is already gone (then a
    /// violation, answering 0). Answers the new count.
    ULONG CountReference(const std::string& target, ULONG& references, int delta);
    /// Wraps a device just created by a FakeInputObject for the caller.
    IDirectInputDevice8A* Wrap(IDirectInputDevice8A& inner, const GUID& guid);
    /// The unit whose instance GUID is `guid`, or null.
    FakeUnit* FindUnit(const GUID& guid);
    std::size_t Record(Call call, std::string target, std::string detail = {},
                       std::string arguments = {});
    HRESULT Answer(std::size_t entry, HRESULT result);
    // The rule that applies to this call, if any (consumes one use of it).
    std::optional<Failure> TakeFailure(Call call, std::string_view target);
    void Violation(std::string text) { violations_.push_back(std::move(text)); }

    DInputBackend* previous_ = nullptr;
    FakeKeyboard keyboard_;
    std::deque<FakePad> pads_;  // a deque keeps references to pads valid as more are added
    UINT driver_limit_ = 16;
    bool device_change_ = false;
    std::vector<Failure> failures_;
    std::vector<CallRecord> log_;
    std::vector<std::string> violations_;
    HINSTANCE last_instance_ = nullptr;
    // Destroyed before the units: devices first, as they hold the input objects.
    std::vector<std::unique_ptr<RecordingInput>> inputs_;
    std::vector<std::unique_ptr<RecordingDevice>> devices_;
};

template <typename Work>
HRESULT FakeDirectInput::Intercept(Call call, const std::string& target, bool alive, Work&& work,
                                   std::string detail, std::string arguments) {
    const std::size_t entry = Record(call, target, std::move(detail), std::move(arguments));
    if (!alive) {
        // A CreateDevice is logged under the device it creates but made on the input object.
        const std::string object = call == Call::CreateDevice ? "DirectInput" : target;
        Violation(object + "." + std::string(CallName(call)) + " after its last Release");
        return Answer(entry, E_FAIL);
    }
    const auto failure = TakeFailure(call, target);
    const bool failing = failure && FAILED(failure->result);
    const bool enumeration = call == Call::EnumDevices || call == Call::EnumObjects;
    if (failing && !enumeration) return Answer(entry, failure->result);
    const HRESULT own = work(failing ? failure->offered : -1);
    return Answer(entry, failure ? failure->result : own);
}

/// Starts an enumeration through `run(callback, context)` with a callback that
/// passes at most `budget` items (-1: every item) on to `callback`.
template <typename Item, typename Run>
HRESULT OfferAtMost(int budget, BOOL (*callback)(const Item*, void*), void* context, Run&& run) {
    if (budget < 0 || callback == nullptr) return run(callback, context);
    struct Budget {
        BOOL (*callback)(const Item*, void*);
        void* context;
        int left;
    } limited{callback, context, budget};
    return run(
        +[](const Item* item, void* self) -> BOOL {
            auto& b = *static_cast<Budget*>(self);
            if (b.left == 0) return DIENUM_STOP;
            --b.left;
            return b.callback(item, b.context);
        },
        &limited);
}

}  // namespace sorvane::fake
