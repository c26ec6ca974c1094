// One scripted game controller of the joypad API double.
#include "platform/dinput/fake/FakePad.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace sorvane::fake {
namespace {

constexpr DWORD kAxisOffsets[FakePad::kMaxAxes] = {
    offsetof(DIJOYSTATE, lX),  offsetof(DIJOYSTATE, lY),  offsetof(DIJOYSTATE, lZ),
    offsetof(DIJOYSTATE, lRx), offsetof(DIJOYSTATE, lRy), offsetof(DIJOYSTATE, lRz),
    offsetof(DIJOYSTATE, rglSlider),
    offsetof(DIJOYSTATE, rglSlider) + sizeof(LONG),
};
constexpr const char* kAxisNames[FakePad::kMaxAxes] = {
    "X Axis", "Y Axis", "Z Axis", "X Rotation", "Y Rotation", "Z Rotation", "Slider", "Slider",
};
constexpr std::pair<LONG, LONG> kDefaultRange = {0, 65535};

const GUID& AxisGuid(uint32_t axis) {
    static const GUID* const guids[FakePad::kMaxAxes] = {
        &GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,  &GUID_RxAxis,
        &GUID_RyAxis, &GUID_RzAxis, &GUID_Slider, &GUID_Slider,
    };
    return *guids[axis];
}

LONG& AxisField(DIJOYSTATE& state, uint32_t axis) {
    switch (axis) {
        case 0: return state.lX;
        case 1: return state.lY;
        case 2: return state.lZ;
        case 3: return state.lRx;
        case 4: return state.lRy;
        case 5: return state.lRz;
        default: return state.rglSlider[axis - 6];
    }
}

DIDEVICEOBJECTINSTANCEA Object(const GUID& type_guid, DWORD offset, DWORD type, const char* name) {
    DIDEVICEOBJECTINSTANCEA object{};
    object.dwSize = sizeof(object);
    object.guidType = type_guid;
    object.dwOfs = offset;
    object.dwType = type;
    std::snprintf(object.tszName, sizeof(object.tszName), "%s", name);
    return object;
}

DIJOYSTATE RestingState() {
    DIJOYSTATE state{};
    for (DWORD& pov : state.rgdwPOV) pov = DIJOFS_POV_CENTERED;
    return state;
}

}  // namespace

GUID FakePadGuid(uint32_t index) {
    return GUID{0x5AD0000u + index, 0x7A4E, 0x4F1D, {'F', 'A', 'K', 'E', 'P', 'A', 'D', 0}};
}

FakePad::FakePad(uint32_t index, PadConfig config)
    : FakeUnit("Joypad" + std::to_string(index), FakePadGuid(index)),
      index_(index),
      config_(std::move(config)),
      state_(RestingState()) {
    if (config_.axes > kMaxAxes) throw std::invalid_argument("FakePad: more than 8 axes");
    if (config_.povs > kMaxPovs) throw std::invalid_argument("FakePad: more than 4 hats");
    ranges_.fill(kDefaultRange);
}

void FakePad::CheckButton(uint32_t button) const {
    if (button >= config_.buttons)
        throw std::out_of_range(Name() + " has no button " + std::to_string(button));
}

void FakePad::CheckAxis(uint32_t axis) const {
    if (axis >= config_.axes) throw std::out_of_range(Name() + " has no axis " + std::to_string(axis));
}

FakePad& FakePad::SetButton(uint32_t button, bool down) {
    return SetButtonByte(button, down ? 0x80 : 0x00);
}

FakePad& FakePad::SetButtonByte(uint32_t button, BYTE value) {
    CheckButton(button);
    if (button < 32) state_.rgbButtons[button] = value;
    return *this;
}

FakePad& FakePad::SetAxis(LONG x, LONG y) {
    CheckAxis(1);
    state_.lX = x;
    state_.lY = y;
    return *this;
}

FakePad& FakePad::SetAxisValue(uint32_t axis, LONG value) {
    CheckAxis(axis);
    AxisField(state_, axis) = value;
    return *this;
}

FakePad& FakePad::SetPov(uint32_t pov, DWORD value) {
    if (pov >= config_.povs) throw std::out_of_range(Name() + " has no hat " + std::to_string(pov));
    state_.rgdwPOV[pov] = value;
    return *this;
}

FakePad& FakePad::SetState(const DIJOYSTATE& state) {
    state_ = state;
    return *this;
}

FakePad& FakePad::Reset() {
    state_ = RestingState();
    return *this;
}

FakePad& FakePad::QueueState(const DIJOYSTATE& state) {
    queued_.push_back(state);
    return *this;
}

FakePad& FakePad::SetPolled(bool polled) {
    polled_ = polled;
    return *this;
}

std::pair<LONG, LONG> FakePad::AxisRange(uint32_t axis) const {
    CheckAxis(axis);
    return ranges_[axis];
}

DWORD FakePad::AxisType(uint32_t axis) { return DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(axis); }

DWORD FakePad::NativeDataSize() const { return sizeof(DIJOYSTATE); }

void FakePad::ReadState(void* data) {
    if (!queued_.empty()) {
        state_ = queued_.front();
        queued_.pop_front();
    }
    std::memcpy(data, &state_, sizeof(state_));
}

void FakePad::FillCapabilities(DIDEVCAPS& caps) const {
    caps.dwFlags = Attached() ? DIDC_ATTACHED : 0;
    caps.dwDevType = DI8DEVTYPE_GAMEPAD;
    caps.dwAxes = config_.axes;
    caps.dwButtons = config_.buttons;
    caps.dwPOVs = config_.povs;
}

std::vector<DIDEVICEOBJECTINSTANCEA> FakePad::Objects() const {
    std::vector<DIDEVICEOBJECTINSTANCEA> objects;
    for (uint32_t axis = 0; axis < config_.axes; ++axis)
        objects.push_back(Object(AxisGuid(axis), kAxisOffsets[axis], AxisType(axis), kAxisNames[axis]));
    static constexpr GUID kNoGuid{};
    for (uint32_t button = 0; button < config_.buttons; ++button) {
        const std::string name = "Button " + std::to_string(button);
        objects.push_back(Object(kNoGuid, offsetof(DIJOYSTATE, rgbButtons) + button,
                                 DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(button), name.c_str()));
    }
    for (uint32_t pov = 0; pov < config_.povs; ++pov) {
        const std::string name = "Hat " + std::to_string(pov);
        objects.push_back(Object(kNoGuid, offsetof(DIJOYSTATE, rgdwPOV) + 4 * pov,
                                 DIDFT_POV | DIDFT_MAKEINSTANCE(pov), name.c_str()));
    }
    return objects;
}

HRESULT FakePad::SetRange(const DIPROPRANGE& range) {
    if (range.lMin >= range.lMax) return DIERR_INVALIDPARAM;
    const DWORD how = range.diph.dwHow;
    const DWORD obj = range.diph.dwObj;
    if (how == DIPH_DEVICE) {
        if (obj != 0) return DIERR_INVALIDPARAM;
        for (uint32_t axis = 0; axis < config_.axes; ++axis) ranges_[axis] = {range.lMin, range.lMax};
        return DI_OK;
    }
    for (uint32_t axis = 0; axis < config_.axes; ++axis) {
        const bool match = how == DIPH_BYID ? (DIDFT_GETTYPE(obj) & DIDFT_AXIS) != 0 &&
                                                  DIDFT_GETINSTANCE(obj) == axis
                           : how == DIPH_BYOFFSET ? obj == kAxisOffsets[axis]
                                                  : false;
        if (match) {
            ranges_[axis] = {range.lMin, range.lMax};
            return DI_OK;
        }
    }
    return DIERR_INVALIDPARAM;
}

HRESULT FakePad::SetAxisMode(const DIPROPDWORD& mode) {
    if (mode.diph.dwHow != DIPH_DEVICE || mode.diph.dwObj != 0) return DIERR_INVALIDPARAM;
    if (mode.dwData != DIPROPAXISMODE_ABS && mode.dwData != DIPROPAXISMODE_REL)
        return DIERR_INVALIDPARAM;
    axis_mode_ = mode.dwData;
    ++axis_mode_settings_;
    return DI_OK;
}

}  // namespace sorvane::fake
