// A joypad device over SDL's joystick API.
#include "platform/dinput/SdlJoystickDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/dinput/SdlJoystickSubsystem.h"

namespace {

constexpr DWORD kButtonsOffset = offsetof(DIJOYSTATE, rgbButtons);
constexpr DWORD kPovOffset = offsetof(DIJOYSTATE, rgdwPOV);

const GUID* const kAxisGuids[SdlJoystickDevice::kMaxAxes] = {
    &GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,  &GUID_RxAxis,
    &GUID_RyAxis, &GUID_RzAxis, &GUID_Slider, &GUID_Slider};
const char* const kAxisNames[SdlJoystickDevice::kMaxAxes] = {
    "X Axis", "Y Axis", "Z Axis", "X Rotation", "Y Rotation", "Z Rotation", "Slider", "Slider"};

// Hundredths of a degree clockwise from north for each SDL hat position.
DWORD PovFromHat(Uint8 hat) {
    switch (hat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return DIJOFS_POV_CENTERED;
    }
}

void PutAxes(DIJOYSTATE& state, const std::array<LONG, SdlJoystickDevice::kMaxAxes>& axes) {
    state.lX = axes[0];
    state.lY = axes[1];
    state.lZ = axes[2];
    state.lRx = axes[3];
    state.lRy = axes[4];
    state.lRz = axes[5];
    state.rglSlider[0] = axes[6];
    state.rglSlider[1] = axes[7];
}

int DeviceIndexOf(SDL_JoystickID id) {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

bool SameGuid(const SDL_JoystickGUID& a, const SDL_JoystickGUID& b) {
    return std::memcmp(a.data, b.data, sizeof a.data) == 0;
}

void CopyText(char* target, std::size_t capacity, const char* text) {
    std::snprintf(target, capacity, "%s", text != nullptr ? text : "");
}

}  // namespace

SdlJoystickDevice* SdlJoystickDevice::first_ = nullptr;

SdlJoystickDevice* SdlJoystickDevice::Open(IDirectInput8A& owner, SDL_JoystickID id,
                                           HRESULT* result) {
    const int index = DeviceIndexOf(id);
    SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (joystick == nullptr) {
        *result = DIERR_DEVICENOTREG;
        return nullptr;
    }
    auto* device = new (std::nothrow) SdlJoystickDevice(owner, joystick);
    if (device == nullptr) {
        SDL_JoystickClose(joystick);
        *result = DIERR_OUTOFMEMORY;
        return nullptr;
    }
    *result = DI_OK;
    return device;
}

SdlJoystickDevice::SdlJoystickDevice(IDirectInput8A& owner, SDL_Joystick* joystick)
    : DeviceBase(owner, sizeof(DIJOYSTATE)) {
    ranges_.fill(kDefaultAxisRange);
    Attach(joystick);
    next_ = first_;
    if (first_ != nullptr) first_->prev_ = this;
    first_ = this;
}

SdlJoystickDevice::~SdlJoystickDevice() {
    if (prev_ != nullptr)
        prev_->next_ = next_;
    else
        first_ = next_;
    if (next_ != nullptr) next_->prev_ = prev_;
    Detach();
}

void SdlJoystickDevice::Attach(SDL_Joystick* joystick) {
    joystick_ = joystick;
    instance_id_ = SDL_JoystickInstanceID(joystick);
    sdl_guid_ = SDL_JoystickGetGUID(joystick);
    CopyText(path_.data(), path_.size(), SDL_JoystickPath(joystick));
    axes_ = std::clamp(SDL_JoystickNumAxes(joystick), 0, kMaxAxes);
    hats_ = std::clamp(SDL_JoystickNumHats(joystick), 0, kMaxHats);
    buttons_ = std::max(SDL_JoystickNumButtons(joystick), 0);
    // Freshly opened: the first Poll refreshes, whatever other pads did.
    round_ = SdlJoystickSubsystem::Round();
    polled_since_read_ = false;
}

void SdlJoystickDevice::Detach() {
    if (joystick_ == nullptr) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
}

bool SdlJoystickDevice::CheckPresent() {
    if (joystick_ != nullptr && !SDL_JoystickGetAttached(joystick_)) {
        Detach();
        DropAcquisition();
        loss_reported_ = false;
    }
    return joystick_ != nullptr;
}

bool SdlJoystickDevice::HeldByAnotherDevice(SDL_JoystickID id) const {
    for (const SdlJoystickDevice* d = first_; d != nullptr; d = d->next_)
        if (d != this && d->joystick_ != nullptr && d->instance_id_ == id) return true;
    return false;
}

bool SdlJoystickDevice::Reattach() {
    int candidate = -1;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SameGuid(SDL_JoystickGetDeviceGUID(i), sdl_guid_)) continue;
        if (HeldByAnotherDevice(SDL_JoystickGetDeviceInstanceID(i))) continue;
        const char* path = SDL_JoystickPathForIndex(i);
        if (path != nullptr && path_[0] != '\0' && std::strcmp(path, path_.data()) == 0) {
            candidate = i;
            break;
        }
        if (candidate < 0) candidate = i;
    }
    if (candidate < 0) return false;
    SDL_Joystick* joystick = SDL_JoystickOpen(candidate);
    if (joystick == nullptr) return false;
    Attach(joystick);
    return true;
}

HRESULT SdlJoystickDevice::PrepareAcquire() {
    SdlJoystickSubsystem::Refresh();  // notices pads unplugged or plugged in since
    if (CheckPresent() || Reattach()) return DI_OK;
    return DIERR_INPUTLOST;
}

HRESULT SdlJoystickDevice::GetCapabilities(DIDEVCAPS* caps) {
    if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
    *caps = DIDEVCAPS{};
    caps->dwSize = sizeof(DIDEVCAPS);
    caps->dwFlags = joystick_ != nullptr ? DIDC_ATTACHED : 0;
    caps->dwDevType = DI8DEVTYPE_GAMEPAD;
    caps->dwAxes = static_cast<DWORD>(axes_);
    caps->dwButtons = static_cast<DWORD>(buttons_);
    caps->dwPOVs = static_cast<DWORD>(hats_);
    return DI_OK;
}

HRESULT SdlJoystickDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                                       DWORD flags) {
    if (callback == nullptr) return DIERR_INVALIDPARAM;
    const bool all = DIDFT_GETTYPE(flags) == DIDFT_ALL;
    DIDEVICEOBJECTINSTANCEA object{};
    object.dwSize = sizeof object;
    if (all || (flags & DIDFT_ABSAXIS) != 0) {
        for (int i = 0; i < axes_; ++i) {
            object.guidType = *kAxisGuids[i];
            object.dwOfs = static_cast<DWORD>(i) * sizeof(LONG);
            object.dwType = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(static_cast<DWORD>(i));
            CopyText(object.tszName, sizeof object.tszName, kAxisNames[i]);
            if (callback(&object, context) == DIENUM_STOP) return DI_OK;
        }
    }
    if (all || (flags & DIDFT_PSHBUTTON) != 0) {
        for (int j = 0; j < buttons_; ++j) {
            object.guidType = GUID_Button;
            object.dwOfs = kButtonsOffset + static_cast<DWORD>(j);
            object.dwType = DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(static_cast<DWORD>(j));
            std::snprintf(object.tszName, sizeof object.tszName, "Button %d", j + 1);
            if (callback(&object, context) == DIENUM_STOP) return DI_OK;
        }
    }
    if (all || (flags & DIDFT_POV) != 0) {
        for (int k = 0; k < hats_; ++k) {
            object.guidType = GUID_POV;
            object.dwOfs = kPovOffset + static_cast<DWORD>(k) * sizeof(DWORD);
            object.dwType = DIDFT_POV | DIDFT_MAKEINSTANCE(static_cast<DWORD>(k));
            std::snprintf(object.tszName, sizeof object.tszName, "Hat %d", k + 1);
            if (callback(&object, context) == DIENUM_STOP) return DI_OK;
        }
    }
    return DI_OK;
}

HRESULT SdlJoystickDevice::SetProperty(REFGUID property, const DIPROPHEADER* header) {
    if (header == nullptr || header->dwHeaderSize != sizeof(DIPROPHEADER))
        return DIERR_INVALIDPARAM;
    if (property == DIPROP_RANGE) {
        if (header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
        DIPROPRANGE range;
        std::memcpy(&range, header, sizeof range);
        if (range.lMin >= range.lMax) return DIERR_INVALIDPARAM;
        const AxisRange value{range.lMin, range.lMax};
        DWORD axis = 0;
        switch (header->dwHow) {
            case DIPH_DEVICE:
                if (header->dwObj != 0) return DIERR_INVALIDPARAM;
                ranges_.fill(value);
                return DI_OK;
            case DIPH_BYID:
                if ((DIDFT_GETTYPE(header->dwObj) & DIDFT_AXIS) == 0) return DIERR_OBJECTNOTFOUND;
                axis = DIDFT_GETINSTANCE(header->dwObj);
                break;
            case DIPH_BYOFFSET:
                if (header->dwObj % sizeof(LONG) != 0) return DIERR_OBJECTNOTFOUND;
                axis = header->dwObj / sizeof(LONG);
                break;
            default:
                return DIERR_INVALIDPARAM;
        }
        if (axis >= static_cast<DWORD>(axes_)) return DIERR_OBJECTNOTFOUND;
        ranges_[axis] = value;
        return DI_OK;
    }
    if (property == DIPROP_AXISMODE) {
        if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE ||
            header->dwObj != 0)
            return DIERR_INVALIDPARAM;
        DIPROPDWORD mode;
        std::memcpy(&mode, header, sizeof mode);
        if (mode.dwData == DIPROPAXISMODE_ABS) return DI_OK;
        return mode.dwData == DIPROPAXISMODE_REL ? DIERR_UNSUPPORTED : DIERR_INVALIDPARAM;
    }
    return DIERR_UNSUPPORTED;
}

HRESULT SdlJoystickDevice::Poll() {
    round_ = SdlJoystickSubsystem::RefreshForRound(round_);
    polled_since_read_ = true;
    if (!CheckPresent()) {
        if (loss_reported_) return DI_NOEFFECT;
        loss_reported_ = true;
        return DIERR_INPUTLOST;
    }
    return Acquired() ? DI_OK : DIERR_NOTACQUIRED;
}

HRESULT SdlJoystickDevice::GetDeviceState(DWORD size, void* data) {
    if (data == nullptr) return DIERR_INVALIDPARAM;
    if (!FormatSet()) return DIERR_NOTACQUIRED;
    if (size != DataSize()) return DIERR_INVALIDPARAM;
    // A caller that reads without polling gets the refresh its Poll would have made.
    if (!polled_since_read_) round_ = SdlJoystickSubsystem::RefreshForRound(round_);
    polled_since_read_ = false;
    DIJOYSTATE state;
    if (!CheckPresent()) {
        FillLostState(state);
        std::memcpy(data, &state, sizeof state);
        loss_reported_ = true;
        return DIERR_INPUTLOST;
    }
    if (!Acquired()) return DIERR_NOTACQUIRED;
    FillState(state);
    std::memcpy(data, &state, sizeof state);
    return DI_OK;
}

void SdlJoystickDevice::FillState(DIJOYSTATE& state) const {
    std::array<LONG, kMaxAxes> axes{};
    for (int i = 0; i < axes_; ++i) {
        const auto n = static_cast<std::size_t>(i);
        axes[n] = ScaleAxis(SDL_JoystickGetAxis(joystick_, i), ranges_[n]);
    }
    PutAxes(state, axes);
    for (int k = 0; k < kMaxHats; ++k)
        state.rgdwPOV[k] =
            k < hats_ ? PovFromHat(SDL_JoystickGetHat(joystick_, k)) : DIJOFS_POV_CENTERED;
    const int shown = std::min(buttons_, kStateButtons);
    for (int j = 0; j < kStateButtons; ++j)
        state.rgbButtons[j] = j < shown && SDL_JoystickGetButton(joystick_, j) != 0 ? 0x80 : 0x00;
}

void SdlJoystickDevice::FillLostState(DIJOYSTATE& state) const {
    std::array<LONG, kMaxAxes> axes{};
    for (int i = 0; i < axes_; ++i) {
        const auto n = static_cast<std::size_t>(i);
        axes[n] = AxisCentre(ranges_[n]);
    }
    PutAxes(state, axes);
    for (DWORD& pov : state.rgdwPOV) pov = DIJOFS_POV_CENTERED;
    for (BYTE& button : state.rgbButtons) button = 0;
}
