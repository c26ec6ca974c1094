// One joypad, read through SDL's joystick API: raw button and axis indices,
// no game-controller remapping.
//
// Axes 0..7 of the pad are offered as X, Y, Z, Rx, Ry, Rz and two sliders
// (DIJOYSTATE order), hats 0..3 as point-of-view values, and every button is
// counted though only buttons 0..31 fit the state.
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

#include "platform/dinput/AxisRange.h"
#include "platform/dinput/DeviceBase.h"

class SdlJoystickDevice final : public DeviceBase {
public:
    static constexpr int kMaxAxes = 8;
    static constexpr int kMaxHats = 4;
    static constexpr int kStateButtons = 32;

    /// Opens the pad with SDL instance id `id`. Returns null with *result set
    /// (DIERR_DEVICENOTREG when no attached pad has that id or SDL cannot open
    /// it, DIERR_OUTOFMEMORY) on failure; the device otherwise, with one
    /// reference and a reference on owner.
    static SdlJoystickDevice* Open(IDirectInput8A& owner, SDL_JoystickID id, HRESULT* result);

private:
    SdlJoystickDevice(IDirectInput8A& owner, SDL_Joystick* joystick);
    ~SdlJoystickDevice() override;

    // The backend's part of DeviceBase:
    /// Counts as opened (even while the pad is away): DIDC_ATTACHED only while
    /// present; dwAxes up to 8, dwPOVs up to 4, dwButtons the full count.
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

    void Attach(SDL_Joystick* joystick);
    void Detach();
    /// Notices an unplugged pad; true while the pad is present.
    bool CheckPresent();
    /// Opens a re-plugged pad (see the file comment); true on success.
    bool Reattach();
    bool HeldByAnotherDevice(SDL_JoystickID id) const;

    SDL_Joystick* joystick_ = nullptr;  // null while the pad is away
    SDL_JoystickID instance_id_ = -1;
    SDL_JoystickGUID sdl_guid_{};
    std::array<char, 256> path_{};  // empty when SDL knows no path
    int axes_ = 0;                  // as offered: at most kMaxAxes
    int hats_ = 0;                  // at most kMaxHats
    int buttons_ = 0;               // every button of the pad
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
