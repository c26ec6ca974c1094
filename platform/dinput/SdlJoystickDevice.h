// One joypad, shown as Wine's DirectInput shows it to the game under the
// game's runtime (PadPresentation.h), since the settings file holds the
// game's numbers:
//
// - A pad SDL knows as a game controller, while the prefix lets Wine map
//   controllers: read through SDL_GameController as a gamepad of 10 buttons
//   (A, B, X, Y, left and right shoulder, Back, Start, left and right stick),
//   axes X, Y (left stick), Z (both triggers), Rx, Ry (right stick) and one
//   point-of-view hat (the d-pad). Guide, paddles and the d-pad are no
//   buttons. Its buttons carry the names printed on the pad (ButtonLabels.h).
// - A plain pad with 6 axes and at least 14 buttons: the same gamepad shape
//   over its joystick numbers (buttons 0..9, axes 0, 1, 3, 4 as the sticks,
//   2 and 5 as the triggers, hat 0).
// - A DualShock 4 or DualSense that the runtime takes through hidraw: read
//   through SDL_GameController in the order of the pad's own HID report
//   (WinePadShape::DualShock4Hid, DualSenseHid), axes X, Y (left stick), Z,
//   Rz (right stick), Rx, Ry (L2, R2) and the d-pad as hat; L2 and R2 count
//   as held past a quarter of their travel.
// - Any other pad: SDL's joystick API as it numbers the pad. Axes 0..7 are
//   offered as X, Y, Z, Rx, Ry, Rz and two sliders (DIJOYSTATE order), hats
//   0..3 as point-of-view values, and every button is counted though only
//   buttons 0..31 fit the state.
//
// Unplugging: once SDL reports the pad detached, the device is no longer
// acquired and GetDeviceState answers DIERR_INPUTLOST with a state of nothing
// pressed. Poll reports the loss once (DIERR_INPUTLOST) unless a read already
// has, and then answers DI_NOEFFECT: a caller that stops its round at a failed
// Poll would otherwise keep the pad's last state for good and never read the
// pads after it. Acquire looks for the pad again: the first
// attached pad with the same SDL joystick GUID (same bus, vendor, product and
// version) that no other device of this layer holds, preferring one at the
// same device path. Finding one, the device opens it and is acquired; the
// data format, cooperative level and axis ranges carry over.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/dinput/AxisRange.h"
#include "platform/dinput/ButtonLabels.h"
#include "platform/dinput/DeviceBase.h"
#include "platform/dinput/PadPresentation.h"
#include "platform/dinput/WinePadShape.h"

/// Decides how the game sees a pad (the input object, which knows the
/// runtime). Lives as long as every device it presents.
class PadPresenter {
public:
    virtual PadPresentation Present(const PadFacts& pad) = 0;

protected:
    ~PadPresenter() = default;
};

class SdlJoystickDevice final : public DeviceBase {
public:
    static constexpr int kMaxAxes = 8;
    static constexpr int kMaxHats = 4;
    static constexpr int kStateButtons = 32;

    /// Opens the pad with SDL instance id `id`, shown as `presenter` says
    /// (also when the pad is plugged in again). Returns null with *result
    /// set (DIERR_DEVICENOTREG when no attached pad has that id, SDL cannot
    /// open it or the game does not see it, DIERR_OUTOFMEMORY) on failure;
    /// the device otherwise, with one reference and a reference on owner.
    static SdlJoystickDevice* Open(IDirectInput8A& owner, PadPresenter& presenter,
                                   SDL_JoystickID id, HRESULT* result);

    /// What the layer knows of the pad at SDL device index `index`, for
    /// PadPresentation.h: SDL's counts need the pad opened, and it is closed
    /// again. Nothing when SDL cannot open it.
    static std::optional<PadFacts> FactsOfIndex(int index);

private:
    SdlJoystickDevice(IDirectInput8A& owner, PadPresenter& presenter);
    ~SdlJoystickDevice() override;

    // The backend's part of DeviceBase:
    /// Counts as opened (even while the pad is away): DIDC_ATTACHED only while
    /// present; a gamepad shape 5 axes, 1 POV, 10 buttons; any other pad
    /// dwAxes up to 8, dwPOVs up to 4, dwButtons the full count.
    void FillCapabilities(DIDEVCAPS& caps) const override;
    /// The axes (dwType DIDFT_ABSAXIS | instance, dwOfs the DIJOYSTATE
    /// offset), then every button (DIDFT_PSHBUTTON | instance; dwOfs only
    /// meaningful below 32), then the hats (DIDFT_POV | instance).
    bool DescribeObject(std::size_t index, DIDEVICEOBJECTINSTANCEA& object) const override;
    DWORD AxisCount() const override { return static_cast<DWORD>(axes_); }
    void SetAxisRange(DWORD axis, AxisRange range) override;
    /// Looks for the pad again when it is away (see the top of this file).
    HRESULT PrepareAcquire() override;
    /// Refreshes SDL's states by the rule of SdlJoystickSubsystem.h (a read
    /// not preceded by this device's Poll counts as its Poll) and notices an
    /// unplugged pad. Poll is told of the loss once, then DI_NOEFFECT.
    HRESULT CheckDevice(bool reading) override;
    HRESULT PollAnswer() override { return DI_OK; }
    /// Axes scaled to their ranges (absent axes 0), hats in hundredths of a
    /// degree (absent or centred 0xFFFFFFFF), buttons 0x80 while down.
    void ReadState(void* data) override;
    /// Centred axes, centred hats and no button down.
    void ReadLostState(void* data) override;
    /// The printed name for a game controller's buttons 0..9, else null.
    const char* LabelOfButton(DWORD button) const override;

    /// Opens the pad at SDL device index `index` in the shape Wine gives it
    /// and takes it; false when SDL cannot open it.
    bool AttachIndex(int index);
    void Attach(SDL_Joystick* joystick, SDL_GameController* controller, WinePadShape shape);
    void Detach();
    void ReadGamepad(DIJOYSTATE& state) const;
    void ReadHidReport(DIJOYSTATE& state) const;
    /// Notices an unplugged pad; true while the pad is present.
    bool CheckPresent();
    /// Opens a re-plugged pad (see the file comment); true on success.
    bool Reattach();
    bool HeldByAnotherDevice(SDL_JoystickID id) const;

    SDL_Joystick* joystick_ = nullptr;  // null while the pad is away
    // Open (and owning joystick_) for the game-controller shape only.
    SDL_GameController* controller_ = nullptr;
    PadPresenter& presenter_;
    WinePadShape shape_ = WinePadShape::Joystick;
    ButtonLabelStyle labels_ = ButtonLabelStyle::None;
    SDL_JoystickID instance_id_ = -1;
    SDL_JoystickGUID sdl_guid_{};
    std::array<char, 256> path_{};  // empty when SDL knows no path
    int axes_ = 0;                  // as offered: at most kMaxAxes
    int hats_ = 0;                  // as offered: at most kMaxHats
    int buttons_ = 0;               // as offered: every button of a plain pad
    std::array<AxisRange, kMaxAxes> ranges_;
    std::uint64_t round_ = 0;  // the polling round of the latest Poll (or unpolled read)
    bool polled_since_read_ = false;
    bool loss_reported_ = false;  // the caller has been told the pad is away

    // Every live joypad device of the process, so that a re-plugged pad is
    // not taken by two devices.
    static SdlJoystickDevice* first_;
    SdlJoystickDevice* next_ = nullptr;
    SdlJoystickDevice* prev_ = nullptr;
};
