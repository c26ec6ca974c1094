// Set-up, release and polling of the keyboard and the joypads.
#include "input/COrunInput.h"

#include <algorithm>
#include <limits>

#include "diagnostics/InputLogCodes.h"
#include "diagnostics/WriteLog.h"
#include "platform/dinput/DirectInput8Create.h"

namespace {

constexpr const char* kInitializeContext = "COrunInput::Initialize();";
constexpr const char* kReleaseContext = "COrunInput::Release()";
constexpr const char* kGetJoyButtonContext = "COrunInput::GetJoyButton()";

// The window's devices share the keyboard and joypads with other programs and
// only read them while the window is active.
constexpr DWORD kCooperation = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;

constexpr LONG kAxisMin = -1000;
constexpr LONG kAxisMax = 1000;

constexpr bool Down(BYTE button) { return (button & 0x80) != 0; }

// Reports a failure of Initialize that has nothing to give back; answers the code.
int32_t ReportFailure(uint32_t code) {
    WriteLog(code, kInitializeContext, nullptr);
    return static_cast<int32_t>(code);
}

}  // namespace

COrunInput::COrunInput() = default;

COrunInput::~COrunInput() { Release(); }

void COrunInput::StartAhead() { DInputStartAhead(); }

int32_t COrunInput::Initialize(HINSTANCE instance, HWND window) {
    // A second call starts over rather than leaking what the first one took.
    if (directInput != nullptr) Release();

    instanceHandle = instance;
    windowHandle = window;
    driverJoystickLimit = joyGetNumDevs();

    if (FAILED(DirectInput8Create(instanceHandle, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  &directInput, nullptr))) {
        directInput = nullptr;
        return ReportFailure(LogCodeDirectInputFailed);
    }
    WriteLog(LogCodeDirectInputCreated, kInitializeContext, nullptr);

    // The keyboard's steps: a failure gives everything back before it is reported.
    HRESULT hr = directInput->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr);
    if (FAILED(hr)) keyboard = nullptr;  // whatever the failed call left there
    uint32_t failed = Step(hr, LogCodeKeyboardCreateFailed, LogCodeKeyboardCreated, nullptr,
                           OnFailure::ReleaseAll);
    if (failed == 0)
        failed = Step(keyboard->SetDataFormat(&c_dfDIKeyboard), LogCodeKeyboardFormatFailed,
                      LogCodeKeyboardFormatSet, nullptr, OnFailure::ReleaseAll);
    if (failed == 0)
        failed = Step(keyboard->SetCooperativeLevel(windowHandle, kCooperation),
                      LogCodeKeyboardCooperationFailed, LogCodeKeyboardCooperationSet, nullptr,
                      OnFailure::ReleaseAll);
    if (failed != 0) return static_cast<int32_t>(failed);

    if (FAILED(directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumJoysticksCallback, this,
                                        DIEDFL_ATTACHEDONLY))) {
        // Joypads taken before the failure would have no records; give them
        // back so that the keyboard alone stays in use.
        for (uint32_t i = 0; i < joypadCount; ++i) {
            if (joypads[i] == nullptr) continue;
            joypads[i]->Release();
            joypads[i] = nullptr;
        }
        joypadCount = 0;
        return ReportFailure(LogCodeJoypadEnumerationFailed);
    }

    WriteLog(LogCodeJoypadCount, kInitializeContext, &joypadCount);
    // Value-initialised: a joypad whose set-up does not complete reads as
    // nothing pressed until it is polled successfully.
    joypadRecords = std::make_unique<JoyButtonState[]>(joypadCount);

    DIPROPDWORD absoluteAxes{};
    absoluteAxes.diph.dwSize = sizeof(DIPROPDWORD);
    absoluteAxes.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    absoluteAxes.diph.dwObj = 0;
    absoluteAxes.diph.dwHow = DIPH_DEVICE;
    absoluteAxes.dwData = DIPROPAXISMODE_ABS;

    // A joypad's failing step ends the set-up with the failing result.
    for (uint32_t i = 0; i < joypadCount; ++i) {
        IDirectInputDevice8A* joypad = joypads[i];
        WriteLog(LogCodeJoypadSetupStarted, kInitializeContext, &i);
        hr = joypad->SetDataFormat(&c_dfDIJoystick);
        if (Step(hr, LogCodeJoypadFormatFailed, LogCodeJoypadFormatSet, &i, OnFailure::Keep) != 0)
            return hr;
        hr = joypad->SetCooperativeLevel(windowHandle, kCooperation);
        if (Step(hr, LogCodeJoypadCooperationFailed, LogCodeJoypadCooperationSet, &i,
                 OnFailure::Keep) != 0)
            return hr;
        hr = joypad->EnumObjects(EnumAxesCallback, joypad, DIDFT_AXIS);
        if (SUCCEEDED(hr)) hr = joypad->SetProperty(DIPROP_AXISMODE, &absoluteAxes.diph);
        if (Step(hr, LogCodeJoypadPropertyFailed, LogCodeJoypadPropertiesSet, &i,
                 OnFailure::Keep) != 0)
            return hr;
        // Not acted on: a joypad that is not acquired now is acquired again by Update.
        joypad->Acquire();
        joypadRecords[i] = JoyButtonState{};
    }
    return 1;
}

uint32_t COrunInput::Step(HRESULT hr, uint32_t failed, uint32_t succeeded, const uint32_t* argument,
                          OnFailure onFailure) {
    if (SUCCEEDED(hr)) {
        WriteLog(succeeded, kInitializeContext, argument);
        return 0;
    }
    if (onFailure == OnFailure::ReleaseAll) Release();
    WriteLog(failed, kInitializeContext, nullptr);
    return failed;
}

int32_t COrunInput::Release() {
    if (directInput == nullptr) return 1;

    if (keyboard != nullptr) {
        keyboard->Unacquire();
        keyboard->Release();
        keyboard = nullptr;
        WriteLog(LogCodeKeyboardReleased, kReleaseContext, nullptr);
    }
    for (uint32_t i = 0; i < joypadCount; ++i) {
        if (joypads[i] != nullptr) {
            joypads[i]->Unacquire();
            joypads[i]->Release();
            joypads[i] = nullptr;
        }
        WriteLog(LogCodeJoypadReleased, kReleaseContext, &i);
    }
    joypadRecords.reset();
    // No joypad is left to ask about or poll.
    joypadCount = 0;

    directInput->Release();
    directInput = nullptr;
    WriteLog(LogCodeDirectInputReleased, kReleaseContext, nullptr);
    return 1;
}

int32_t COrunInput::GetButtonCount(uint32_t joypad) {
    if (joypad >= joypadCount || joypads[joypad] == nullptr) return 0;
    DIDEVCAPS caps{};
    caps.dwSize = sizeof(DIDEVCAPS);
    if (FAILED(joypads[joypad]->GetCapabilities(&caps))) return 0;
    return static_cast<int32_t>(
        std::min<DWORD>(caps.dwButtons, std::numeric_limits<int32_t>::max()));
}

const char* COrunInput::GetButtonLabel(uint32_t joypad, uint32_t button) {
    if (joypad >= joypadCount || joypads[joypad] == nullptr) return nullptr;
    return DeviceButtonLabel(joypads[joypad], button);
}

BOOL COrunInput::EnumJoysticksCallback(const DIDEVICEINSTANCEA* instance, void* context) {
    auto* self = static_cast<COrunInput*>(context);
    if (self == nullptr || instance == nullptr) return DIENUM_STOP;
    // Every slot taken: nothing more can be held.
    if (self->joypadCount >= MaxJoypads) return DIENUM_STOP;

    IDirectInputDevice8A*& slot = self->joypads[self->joypadCount];
    if (FAILED(self->directInput->CreateDevice(instance->guidInstance, &slot, nullptr))) {
        // Passed over: the next controller takes this slot.
        slot = nullptr;
        return DIENUM_CONTINUE;
    }
    self->joypadInstances[self->joypadCount] = instance->guidInstance;
    ++self->joypadCount;
    // A limit of 0 never matches, so every attached controller is offered.
    if (self->joypadCount == self->driverJoystickLimit) return DIENUM_STOP;
    return self->joypadCount == MaxJoypads ? DIENUM_STOP : DIENUM_CONTINUE;
}

BOOL COrunInput::EnumAxesCallback(const DIDEVICEOBJECTINSTANCEA* object, void* context) {
    auto* joypad = static_cast<IDirectInputDevice8A*>(context);
    if (joypad == nullptr || object == nullptr) return DIENUM_STOP;
    DIPROPRANGE range{};
    range.diph.dwSize = sizeof(DIPROPRANGE);
    range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    range.diph.dwObj = object->dwType;
    range.diph.dwHow = DIPH_BYID;
    range.lMin = kAxisMin;
    range.lMax = kAxisMax;
    return SUCCEEDED(joypad->SetProperty(DIPROP_RANGE, &range.diph)) ? DIENUM_CONTINUE
                                                                     : DIENUM_STOP;
}

void COrunInput::Update() {
    if (keyboard == nullptr) return;

    keyboard->Acquire();
    if (FAILED(
            keyboard->GetDeviceState(static_cast<DWORD>(currentKeys.size()), currentKeys.data())))
        currentKeys.fill(0);  // whatever the device left there, no key is known to be held

    for (uint32_t i = 0; i < joypadCount; ++i) {
        IDirectInputDevice8A* joypad = joypads[i];
        if (FAILED(joypad->Poll())) {
            joypad->Acquire();
            return;
        }
        DIJOYSTATE state{};
        const HRESULT hr = joypad->GetDeviceState(sizeof(DIJOYSTATE), &state);
        joypadRecords[i] = JoyButtonState{};
        if (SUCCEEDED(hr)) {
            ReadJoypad(i, state);
        } else if (hr == DIERR_INPUTLOST) {
            joypad->Acquire();
        }
    }
}

void COrunInput::ReadJoypad(uint32_t joypad, const DIJOYSTATE& state) {
    JoyButtonState& record = joypadRecords[joypad];
    record.Up = state.lY <= -yThreshold ? 1 : 0;
    record.Down = state.lY >= yThreshold ? 1 : 0;
    record.Right = state.lX >= xThreshold ? 1 : 0;
    record.Left = state.lX <= -xThreshold ? 1 : 0;
    record.AnyButton = 0;
    for (std::size_t j = 0; j < std::size(record.Button); ++j) {
        if (!Down(state.rgbButtons[j])) continue;
        record.Button[j] = 1;
        record.AnyButton = 1;
    }
}

void COrunInput::KeepPreviousKeys() { previousKeys = currentKeys; }

void COrunInput::GetJoyButton(JoyButtonState& target, uint32_t joypad) {
    if (joypad >= joypadCount) {
        WriteLog(LogCodeJoypadNotTaken, kGetJoyButtonContext, &joypad);
        return;
    }
    target = joypadRecords[joypad];
}
