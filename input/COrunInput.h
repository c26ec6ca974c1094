// The keyboard and the joypads, taken over through the joypad API layer for
// one window: set-up and release, polling into one JoyButtonState per joypad
// and two keyboard snapshots. Every step of set-up and release is reported to
// the diagnostic log.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "input/JoyButtonState.h"
#include "platform/dinput/DInputTypes.h"
#include "platform/dinput/IDirectInput8A.h"
#include "platform/dinput/IDirectInputDevice8A.h"

class COrunInput {
public:
    /// Number of joypad slots: no more joypads are ever taken.
    static constexpr uint32_t MaxJoypads = 16;

    /// Nothing taken, both snapshots zero, thresholds 200.
    COrunInput();
    /// Releases everything (see Release).
    ~COrunInput();
    COrunInput(const COrunInput&) = delete;
    COrunInput& operator=(const COrunInput&) = delete;

    /// Takes over the keyboard and every attached joypad (at most MaxJoypads,
    /// and at most the driver's joystick count unless that count is 0) for
    /// `window`. A further call starts over: what the previous one took is
    /// released first (with Release's reports), then everything is set up
    /// anew, so joypads plugged in or pulled out since are taken as they are now.
    /// Returns 1 when the keyboard and every joypad are set up (the codes
    /// below are those of diagnostics/InputLogCodes.h); LogCodeDirectInputFailed when the input
    /// system cannot be created; LogCodeKeyboardCreateFailed, LogCodeKeyboardFormatFailed or
    /// LogCodeKeyboardCooperationFailed when the keyboard cannot be created or
    /// set up (everything is then released); LogCodeJoypadEnumerationFailed
    /// when the joypads cannot be enumerated (the keyboard stays usable, no
    /// joypad is kept); the failing (negative) API result when a
    /// joypad's set-up fails (the keyboard and the joypads before it stay
    /// usable, and everything is still released by Release).
    int32_t Initialize(HINSTANCE instance, HWND window);

    /// Begins the slow part of the next Initialize (of any object) on a
    /// thread of its own and returns at once, so that a window is built
    /// meanwhile (DInputStartAhead): that Initialize waits for it. Call it
    /// from the thread that calls Initialize, with no input object set up;
    /// the current directory must stay as it is until then. No report.
    static void StartAhead();

    /// Gives back the keyboard, the joypads, the records and the input system
    /// object, reporting each. Does nothing (and reports nothing) when there is
    /// no input system object, so a second call is harmless. Returns 1.
    int32_t Release();

    /// The number of joypads taken by Initialize.
    uint32_t GetJoystickCount() const { return joypadCount; }

    /// The number of buttons joypad `joypad` has (it may exceed 32). 0 when the
    /// number is not below GetJoystickCount() or the device does not answer.
    int32_t GetButtonCount(uint32_t joypad);

    /// The name printed on button `button` (0-based, as the record numbers
    /// it) of joypad `joypad` when the joypad layer reads it as a game
    /// controller, UTF-8 ("A", "×"); null for a plain pad, a button without a
    /// name, and a number not below GetJoystickCount(). No report.
    const char* GetButtonLabel(uint32_t joypad, uint32_t button);

    /// Reads the keyboard into the current snapshot and rebuilds the record
    /// of every joypad, in slot order. A joypad whose poll fails is acquired
    /// again and ends the update: it and the joypads after it keep their
    /// records from the previous update. A joypad whose state cannot be read
    /// reads as nothing pressed (and is acquired again when its input was
    /// lost). A failed keyboard read leaves the current snapshot all zeros.
    /// Does nothing without a keyboard device.
    void Update();

    /// Copies the current key snapshot over the previous one; call it before
    /// Update to keep the keys of the preceding update.
    void KeepPreviousKeys();

    /// Copies joypad `joypad`'s record (as the latest Update built it) into
    /// `target`. When the number is not below GetJoystickCount(), reports
    /// LogCodeJoypadNotTaken with the number and leaves `target` as it was.
    void GetJoyButton(JoyButtonState& target, uint32_t joypad);

    /// Whether game controllers were plugged in or pulled out since the
    /// previous call (the joypad layer's notice, DInputDevicesChanged). The
    /// joypads taken stay as they are: a caller that wants the new set calls
    /// Initialize again. Cheap enough for a timer; no report.
    bool JoypadsChanged();

    /// True while the game controller taken as joypad `joypad` is still
    /// attached: the input system still offers its instance among the
    /// attached game controllers. (The SDL2 backend offers a controller that
    /// was pulled out and plugged in again as a new instance: it counts as
    /// gone.) False when the number is not below GetJoystickCount(); true when
    /// the enumeration itself fails (nothing is known to be gone). No report.
    bool JoypadAttached(uint32_t joypad);

    /// Key bytes in DirectInput key codes (high bit set while held): as the
    /// latest Update read them, and as they were before it (KeepPreviousKeys).
    const std::array<uint8_t, 256>& CurrentKeys() const { return currentKeys; }
    const std::array<uint8_t, 256>& PreviousKeys() const { return previousKeys; }

    /// Handed to EnumDevices with the COrunInput as context: takes the offered
    /// game controller into the next free slot. Answers DIENUM_STOP once the
    /// driver's joystick count is reached or every slot is taken.
    static BOOL EnumJoysticksCallback(const DIDEVICEINSTANCEA* instance, void* context);
    /// Handed to EnumObjects with the joypad's device as context: sets the
    /// offered axis's range to -1000..1000. Answers DIENUM_STOP when that fails.
    static BOOL EnumAxesCallback(const DIDEVICEOBJECTINSTANCEA* object, void* context);

private:
    enum class OnFailure { Keep, ReleaseAll };

    /// One step of Initialize: when `hr` succeeded, reports `succeeded` (with
    /// `argument`, which may be null) and answers 0; otherwise gives
    /// everything back first if `onFailure` says so, reports `failed` and
    /// answers `failed`.
    uint32_t Step(HRESULT hr, uint32_t failed, uint32_t succeeded, const uint32_t* argument,
                  OnFailure onFailure);
    void ReadJoypad(uint32_t joypad, const DIJOYSTATE& state);

    std::array<uint8_t, 256> currentKeys{};
    std::array<uint8_t, 256> previousKeys{};
    std::unique_ptr<JoyButtonState[]> joypadRecords;
    HINSTANCE instanceHandle = nullptr;
    HWND windowHandle = nullptr;
    uint32_t joypadCount = 0;
    uint32_t driverJoystickLimit = 0;
    IDirectInput8A* directInput = nullptr;
    IDirectInputDevice8A* keyboard = nullptr;
    std::array<IDirectInputDevice8A*, MaxJoypads> joypads{};
    /// The instance each slot's device was created for (JoypadAttached).
    std::array<GUID, MaxJoypads> joypadInstances{};
    const int32_t xThreshold = 200;
    const int32_t yThreshold = 200;
};
