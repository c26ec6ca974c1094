// A joypad device over SDL's joystick API.
#include "platform/dinput/SdlJoystickDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/dinput/HidrawNode.h"
#include "platform/dinput/SdlJoystickSubsystem.h"
#include "platform/dinput/SdlLibrary.h"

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
    const int count = Sdl().NumJoysticks();
    for (int i = 0; i < count; ++i)
        if (Sdl().JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

bool SameGuid(const SDL_JoystickGUID& a, const SDL_JoystickGUID& b) {
    return std::memcmp(a.data, b.data, sizeof a.data) == 0;
}

void CopyText(char* target, std::size_t capacity, const char* text) {
    std::snprintf(target, capacity, "%s", text != nullptr ? text : "");
}

// The gamepad's buttons in the game's order.
constexpr std::array<SDL_GameControllerButton, kGamepadButtons> kGamepadButtonOrder = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK};

// A PlayStation pad's buttons in the order of its own HID report; the
// triggers (L2, R2) are read from their axes.
constexpr SDL_GameControllerButton kTriggerL2 = SDL_CONTROLLER_BUTTON_MAX;
constexpr SDL_GameControllerButton kTriggerR2 =
    static_cast<SDL_GameControllerButton>(SDL_CONTROLLER_BUTTON_MAX + 1);
constexpr std::array<SDL_GameControllerButton, kDualSenseHidButtons> kHidReportOrder = {
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    kTriggerL2,
    kTriggerR2,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_TOUCHPAD,
    SDL_CONTROLLER_BUTTON_MISC1};
// A trigger counts as a held button past a quarter of its travel: the pad's
// own L2/R2 bits are set by its firmware, and a quarter keeps a resting
// finger from capturing a button.
constexpr int kTriggerHeld = 32767 / 4;

// The d-pad as one hat, as Wine folds it: up or down first, then a side.
Uint8 DpadHat(SDL_GameController* controller) {
    auto held = [controller](SDL_GameControllerButton button) {
        return Sdl().GameControllerGetButton(controller, button) != 0;
    };
    const bool right = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    const bool left = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    if (held(SDL_CONTROLLER_BUTTON_DPAD_UP))
        return right ? SDL_HAT_RIGHTUP : left ? SDL_HAT_LEFTUP : SDL_HAT_UP;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_DOWN))
        return right ? SDL_HAT_RIGHTDOWN : left ? SDL_HAT_LEFTDOWN : SDL_HAT_DOWN;
    if (right) return SDL_HAT_RIGHT;
    if (left) return SDL_HAT_LEFT;
    return SDL_HAT_CENTERED;
}

ButtonLabelStyle LabelStyleOf(SDL_GameController* controller) {
    switch (Sdl().GameControllerGetType(controller)) {
        case SDL_CONTROLLER_TYPE_PS3:
            return ButtonLabelStyle::PlayStation3;
        case SDL_CONTROLLER_TYPE_PS4:
            return ButtonLabelStyle::PlayStation4;
        case SDL_CONTROLLER_TYPE_PS5:
            return ButtonLabelStyle::PlayStation5;
        default:
            return ButtonLabelStyle::XInput;
    }
}

constexpr int kSdlAxisMin = -32768;
constexpr int kSdlAxisMax = 32767;
constexpr int kSdlTriggerMax = 32767;

std::int16_t ToAxis(int value) {
    return static_cast<std::int16_t>(std::clamp(value, kSdlAxisMin, kSdlAxisMax));
}

}  // namespace

SdlJoystickDevice* SdlJoystickDevice::first_ = nullptr;

SdlJoystickDevice* SdlJoystickDevice::Open(IDirectInput8A& owner, PadPresenter& presenter,
                                           SDL_JoystickID id, HRESULT* result) {
    const int index = DeviceIndexOf(id);
    if (index < 0) {
        *result = DIERR_DEVICENOTREG;
        return nullptr;
    }
    auto* device = new (std::nothrow) SdlJoystickDevice(owner, presenter);
    if (device == nullptr) {
        *result = DIERR_OUTOFMEMORY;
        return nullptr;
    }
    if (!device->AttachIndex(index)) {
        device->Release();
        *result = DIERR_DEVICENOTREG;
        return nullptr;
    }
    *result = DI_OK;
    return device;
}

SdlJoystickDevice::SdlJoystickDevice(IDirectInput8A& owner, PadPresenter& presenter)
    : DeviceBase(owner, sizeof(DIJOYSTATE)), presenter_(presenter) {
    ranges_.fill(kDefaultAxisRange);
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

std::optional<PadFacts> SdlJoystickDevice::FactsOfIndex(int index) {
    SDL_Joystick* joystick = Sdl().JoystickOpen(index);
    if (joystick == nullptr) return std::nullopt;
    PadFacts facts;
    facts.vendor = Sdl().JoystickGetDeviceVendor(index);
    facts.product = Sdl().JoystickGetDeviceProduct(index);
    facts.game_controller = Sdl().IsGameController(index) == SDL_TRUE;
    facts.axes = Sdl().JoystickNumAxes(joystick);
    facts.buttons = Sdl().JoystickNumButtons(joystick);
    // Only a PlayStation pad's node is looked at: others keep their numbers
    // whichever way Wine reads them.
    if (IsDualShock4(facts.vendor, facts.product) || IsDualSense(facts.vendor, facts.product)) {
        const char* path = Sdl().JoystickPathForIndex(index);
        facts.hidraw_usable = HidrawNodeUsable(path != nullptr ? path : "");
    }
    Sdl().JoystickClose(joystick);
    return facts;
}

bool SdlJoystickDevice::AttachIndex(int index) {
    const std::optional<PadFacts> facts = FactsOfIndex(index);
    if (!facts) return false;
    const PadPresentation shown = presenter_.Present(*facts);
    switch (shown.shape) {
        case WinePadShape::Hidden:
            return false;
        case WinePadShape::GameController:
        case WinePadShape::DualShock4Hid:
        case WinePadShape::DualSenseHid: {
            SDL_GameController* controller = Sdl().GameControllerOpen(index);
            SDL_Joystick* joystick =
                controller != nullptr ? Sdl().GameControllerGetJoystick(controller) : nullptr;
            if (joystick == nullptr) {
                if (controller != nullptr) Sdl().GameControllerClose(controller);
                return false;
            }
            Attach(joystick, controller, shown.shape);
            return true;
        }
        case WinePadShape::Joystick:
        case WinePadShape::JoystickGamepad:
            break;
    }
    SDL_Joystick* joystick = Sdl().JoystickOpen(index);
    if (joystick == nullptr) return false;
    Attach(joystick, nullptr, shown.shape);
    return true;
}

void SdlJoystickDevice::Attach(SDL_Joystick* joystick, SDL_GameController* controller,
                               WinePadShape shape) {
    joystick_ = joystick;
    controller_ = controller;
    shape_ = shape;
    instance_id_ = Sdl().JoystickInstanceID(joystick);
    sdl_guid_ = Sdl().JoystickGetGUID(joystick);
    CopyText(path_.data(), path_.size(), Sdl().JoystickPath(joystick));
    labels_ = ButtonLabelStyle::None;
    switch (shape) {
        case WinePadShape::Joystick:
        case WinePadShape::Hidden:
            axes_ = std::clamp(Sdl().JoystickNumAxes(joystick), 0, kMaxAxes);
            hats_ = std::clamp(Sdl().JoystickNumHats(joystick), 0, kMaxHats);
            buttons_ = std::max(Sdl().JoystickNumButtons(joystick), 0);
            break;
        case WinePadShape::JoystickGamepad:
        case WinePadShape::GameController:
            axes_ = static_cast<int>(kGamepadAxes);
            hats_ = static_cast<int>(kGamepadPovs);
            buttons_ = static_cast<int>(kGamepadButtons);
            if (controller != nullptr) labels_ = LabelStyleOf(controller);
            break;
        case WinePadShape::DualShock4Hid:
        case WinePadShape::DualSenseHid: {
            axes_ = 6;
            hats_ = 1;
            const bool dualshock = shape == WinePadShape::DualShock4Hid;
            buttons_ = static_cast<int>(dualshock ? kDualShock4HidButtons : kDualSenseHidButtons);
            labels_ = dualshock ? ButtonLabelStyle::DualShock4Hid : ButtonLabelStyle::DualSenseHid;
            break;
        }
    }
    // Freshly opened: the first Poll refreshes, whatever other pads did.
    round_ = SdlJoystickSubsystem::Round();
    polled_since_read_ = false;
}

void SdlJoystickDevice::Detach() {
    if (joystick_ == nullptr) return;
    if (controller_ != nullptr)
        Sdl().GameControllerClose(controller_);  // closes its joystick too
    else
        Sdl().JoystickClose(joystick_);
    controller_ = nullptr;
    joystick_ = nullptr;
}

bool SdlJoystickDevice::CheckPresent() {
    if (joystick_ != nullptr && !Sdl().JoystickGetAttached(joystick_)) {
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
    const int count = Sdl().NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SameGuid(Sdl().JoystickGetDeviceGUID(i), sdl_guid_)) continue;
        if (HeldByAnotherDevice(Sdl().JoystickGetDeviceInstanceID(i))) continue;
        const char* path = Sdl().JoystickPathForIndex(i);
        if (path != nullptr && path_[0] != '\0' && std::strcmp(path, path_.data()) == 0) {
            candidate = i;
            break;
        }
        if (candidate < 0) candidate = i;
    }
    return candidate >= 0 && AttachIndex(candidate);
}

HRESULT SdlJoystickDevice::PrepareAcquire() {
    SdlJoystickSubsystem::Refresh();  // notices pads unplugged or plugged in since
    if (CheckPresent() || Reattach()) return DI_OK;
    return DIERR_INPUTLOST;
}

void SdlJoystickDevice::FillCapabilities(DIDEVCAPS& caps) const {
    caps.dwFlags = joystick_ != nullptr ? DIDC_ATTACHED : 0;
    caps.dwDevType = DI8DEVTYPE_GAMEPAD;
    caps.dwAxes = static_cast<DWORD>(axes_);
    caps.dwButtons = static_cast<DWORD>(buttons_);
    caps.dwPOVs = static_cast<DWORD>(hats_);
}

bool SdlJoystickDevice::DescribeObject(std::size_t index, DIDEVICEOBJECTINSTANCEA& object) const {
    const auto axes = static_cast<std::size_t>(axes_);
    const auto buttons = static_cast<std::size_t>(buttons_);
    const auto hats = static_cast<std::size_t>(hats_);
    if (index < axes) {
        object.guidType = *kAxisGuids[index];
        object.dwOfs = static_cast<DWORD>(index * sizeof(LONG));
        object.dwType = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(static_cast<DWORD>(index));
        CopyText(object.tszName, sizeof object.tszName, kAxisNames[index]);
        return true;
    }
    index -= axes;
    if (index < buttons) {
        object.guidType = GUID_Button;
        object.dwOfs = kButtonsOffset + static_cast<DWORD>(index);
        object.dwType = DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(static_cast<DWORD>(index));
        std::snprintf(object.tszName, sizeof object.tszName, "Button %zu", index + 1);
        return true;
    }
    index -= buttons;
    if (index < hats) {
        object.guidType = GUID_POV;
        object.dwOfs = kPovOffset + static_cast<DWORD>(index * sizeof(DWORD));
        object.dwType = DIDFT_POV | DIDFT_MAKEINSTANCE(static_cast<DWORD>(index));
        std::snprintf(object.tszName, sizeof object.tszName, "Hat %zu", index + 1);
        return true;
    }
    return false;
}

void SdlJoystickDevice::SetAxisRange(DWORD axis, AxisRange range) { ranges_[axis] = range; }

HRESULT SdlJoystickDevice::CheckDevice(bool reading) {
    if (reading && polled_since_read_) {
        // The read that follows a Poll reads what that Poll refreshed, and
        // goes by the presence that Poll found: one look per pad and round.
        polled_since_read_ = false;
        if (joystick_ != nullptr) return DI_OK;
        loss_reported_ = true;
        return DIERR_INPUTLOST;
    }
    round_ = SdlJoystickSubsystem::RefreshForRound(round_);
    polled_since_read_ = !reading;
    if (CheckPresent()) return DI_OK;
    // A read always tells of the loss; Poll only once, so that a caller that
    // stops its round at a failed Poll still goes on to read the pad as
    // released and to poll the pads after it.
    if (!reading && loss_reported_) return DI_NOEFFECT;
    loss_reported_ = true;
    return DIERR_INPUTLOST;
}

void SdlJoystickDevice::ReadGamepad(DIJOYSTATE& state) const {
    std::array<LONG, kMaxAxes> axes{};
    Uint8 hat = SDL_HAT_CENTERED;
    if (controller_ != nullptr) {
        const auto axis = [this](SDL_GameControllerAxis a) {
            return Sdl().GameControllerGetAxis(controller_, a);
        };
        const std::int16_t raw[kGamepadAxes] = {
            axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY),
            ToAxis(SharedTriggerAxis(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                                     axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0, kSdlTriggerMax)),
            axis(SDL_CONTROLLER_AXIS_RIGHTX), axis(SDL_CONTROLLER_AXIS_RIGHTY)};
        for (std::size_t i = 0; i < kGamepadAxes; ++i) axes[i] = ScaleAxis(raw[i], ranges_[i]);
        hat = DpadHat(controller_);
        for (std::size_t j = 0; j < kGamepadButtons; ++j)
            state.rgbButtons[j] =
                Sdl().GameControllerGetButton(controller_, kGamepadButtonOrder[j]) != 0 ? 0x80
                                                                                        : 0x00;
    } else {
        // The shape has exactly 6 axes: SDL's axes 0..5 are Wine's X, Y, Z,
        // Rx, Ry, Rz, and its XInput driver takes Z and Rz for the triggers.
        const auto axis = [this](int a) { return Sdl().JoystickGetAxis(joystick_, a); };
        const std::int16_t raw[kGamepadAxes] = {
            axis(0), axis(1), ToAxis(SharedTriggerAxis(axis(2), axis(5), kSdlAxisMin, kSdlAxisMax)),
            axis(3), axis(4)};
        for (std::size_t i = 0; i < kGamepadAxes; ++i) axes[i] = ScaleAxis(raw[i], ranges_[i]);
        if (Sdl().JoystickNumHats(joystick_) > 0) hat = Sdl().JoystickGetHat(joystick_, 0);
        for (int j = 0; j < static_cast<int>(kGamepadButtons); ++j)
            state.rgbButtons[j] = Sdl().JoystickGetButton(joystick_, j) != 0 ? 0x80 : 0x00;
    }
    PutAxes(state, axes);
    state.rgdwPOV[0] = PovFromHat(hat);
    for (int k = 1; k < kMaxHats; ++k) state.rgdwPOV[k] = DIJOFS_POV_CENTERED;
    for (int j = static_cast<int>(kGamepadButtons); j < kStateButtons; ++j)
        state.rgbButtons[j] = 0x00;
}

void SdlJoystickDevice::ReadHidReport(DIJOYSTATE& state) const {
    const auto axis = [this](SDL_GameControllerAxis a) {
        return Sdl().GameControllerGetAxis(controller_, a);
    };
    // The triggers travel 0..32767 in SDL and their whole range in the
    // report: spread over SDL's axis scale.
    const auto trigger = [&axis](SDL_GameControllerAxis a) {
        return ToAxis(axis(a) * 2 + kSdlAxisMin);
    };
    // DIJOYSTATE's order: X, Y, Z, Rx, Ry, Rz.
    const std::int16_t raw[6] = {
        axis(SDL_CONTROLLER_AXIS_LEFTX),           axis(SDL_CONTROLLER_AXIS_LEFTY),
        axis(SDL_CONTROLLER_AXIS_RIGHTX),          trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT),
        trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), axis(SDL_CONTROLLER_AXIS_RIGHTY)};
    std::array<LONG, kMaxAxes> axes{};
    for (std::size_t i = 0; i < 6; ++i) axes[i] = ScaleAxis(raw[i], ranges_[i]);
    PutAxes(state, axes);
    state.rgdwPOV[0] = PovFromHat(DpadHat(controller_));
    for (int k = 1; k < kMaxHats; ++k) state.rgdwPOV[k] = DIJOFS_POV_CENTERED;
    for (int j = 0; j < kStateButtons; ++j) {
        bool held = false;
        if (j < buttons_) {
            const SDL_GameControllerButton button = kHidReportOrder[static_cast<std::size_t>(j)];
            if (button == kTriggerL2)
                held = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerHeld;
            else if (button == kTriggerR2)
                held = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerHeld;
            else
                held = Sdl().GameControllerGetButton(controller_, button) != 0;
        }
        state.rgbButtons[j] = held ? 0x80 : 0x00;
    }
}

void SdlJoystickDevice::ReadState(void* data) {
    DIJOYSTATE state;
    if (shape_ == WinePadShape::DualShock4Hid || shape_ == WinePadShape::DualSenseHid) {
        ReadHidReport(state);
        std::memcpy(data, &state, sizeof state);
        return;
    }
    if (shape_ != WinePadShape::Joystick) {
        ReadGamepad(state);
        std::memcpy(data, &state, sizeof state);
        return;
    }
    // The table once: it lives in another unit, and this runs for every pad
    // at every tick.
    const SdlLibrary& sdl = Sdl();
    std::array<LONG, kMaxAxes> axes{};
    for (int i = 0; i < axes_; ++i) {
        const auto n = static_cast<std::size_t>(i);
        axes[n] = ScaleAxis(sdl.JoystickGetAxis(joystick_, i), ranges_[n]);
    }
    PutAxes(state, axes);
    for (int k = 0; k < kMaxHats; ++k)
        state.rgdwPOV[k] =
            k < hats_ ? PovFromHat(sdl.JoystickGetHat(joystick_, k)) : DIJOFS_POV_CENTERED;
    const int shown = std::min(buttons_, kStateButtons);
    for (int j = 0; j < shown; ++j)
        state.rgbButtons[j] = sdl.JoystickGetButton(joystick_, j) != 0 ? 0x80 : 0x00;
    std::fill(std::begin(state.rgbButtons) + shown, std::end(state.rgbButtons), BYTE{0});
    std::memcpy(data, &state, sizeof state);
}

void SdlJoystickDevice::ReadLostState(void* data) {
    DIJOYSTATE state;
    std::array<LONG, kMaxAxes> axes{};
    for (int i = 0; i < axes_; ++i) {
        const auto n = static_cast<std::size_t>(i);
        axes[n] = AxisCentre(ranges_[n]);
    }
    PutAxes(state, axes);
    for (DWORD& pov : state.rgdwPOV) pov = DIJOFS_POV_CENTERED;
    for (BYTE& button : state.rgbButtons) button = 0;
    std::memcpy(data, &state, sizeof state);
}

const char* SdlJoystickDevice::LabelOfButton(DWORD button) const {
    return ::ButtonLabel(labels_, button);
}
