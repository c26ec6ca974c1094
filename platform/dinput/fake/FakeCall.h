// The calls the scriptable joypad API double answers, the record it keeps of
// each call, and the rule by which a test makes a call answer a result of its
// choosing.
#pragma once

#include <string>
#include <string_view>

#include "platform/dinput/DInputTypes.h"

namespace sorvane::fake {

/// One operation of the API layer as the double sees it.
enum class Call {
    Create,         // DirectInput8Create reaching the backend; target ""
    JoyGetNumDevs,  // joyGetNumDevs; target ""
    AddRef,
    Release,
    CreateDevice,  // target: the device being created ("Keyboard", "Joypad1", "unknown")
    EnumDevices,   // target "DirectInput"
    GetCapabilities,
    EnumObjects,
    SetProperty,
    Acquire,
    Unacquire,
    GetDeviceState,
    SetDataFormat,
    SetCooperativeLevel,
    Poll,
};

/// The operation's name as it appears in call texts ("Poll", "DirectInput8Create").
std::string_view CallName(Call call);

/// One call the double received, in the order received. A call made from
/// inside an enumeration callback comes after the enumeration's own record.
struct CallRecord {
    Call call;
    /// Who was called: "DirectInput", "Keyboard", "Joypad<n>" (n = the
    /// controller's index in the double, see FakeDirectInput::AddPad), or ""
    /// for DirectInput8Create and joyGetNumDevs.
    std::string target{};
    /// What the call was about, shown in Text(): the device of a
    /// CreateDevice ("Keyboard", "Joypad1", "unknown"), the property of a
    /// SetProperty ("Range", "AxisMode", "other").
    std::string detail;
    /// The arguments that matter, for tests that check them, e.g.
    /// "class=4 flags=1", "flags=6", "size=80", "obj=0x102 how=2 min=-1000 max=1000".
    std::string arguments;
    /// What the call answered: an HRESULT, the remaining count for AddRef and
    /// Release, the limit for joyGetNumDevs.
    HRESULT result = DI_OK;

    /// "Joypad0.Poll", "DirectInput.CreateDevice(Joypad1)",
    /// "Joypad0.SetProperty(Range)", "DirectInput8Create", "joyGetNumDevs".
    std::string Text() const;
};

/// A rule that makes matching calls answer `result`.
///
/// A failing result (negative) replaces the call: it has no effect, a
/// created object is not stored (*device stays null), and GetDeviceState
/// fills the caller's buffer as FakeDirectInput::kFailedReadFill says. An
/// enumeration first offers up to `offered` items, then answers the result.
/// A succeeding result (0 or more, such as DI_NOEFFECT) lets the call do its
/// work and answer that result instead of its own.
/// AddRef, Release and JoyGetNumDevs cannot be made to fail.
struct Failure {
    Call call = Call::Create;
    /// "" matches every target; otherwise a CallRecord::target.
    std::string target{};
    HRESULT result = E_FAIL;
    /// Matching calls let through before the rule applies.
    int skip = 0;
    /// Calls the rule applies to; a negative value means every call from then on.
    int times = -1;
    /// EnumDevices and EnumObjects only: items offered before the result.
    int offered = 0;
};

}  // namespace sorvane::fake
