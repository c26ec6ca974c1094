// One scripted game controller of the joypad API double.
#include "platform/dinput/fake/FakePad.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace sorvane::fake {
namespace {

// Keeps one controller's DIJOYSTATE, which the setters edit in place and ReadState copies out
// whole, and describes its axes, buttons and hats as enumerable objects. Queued states come first:
// a read moves the front one into state_, replacing earlier edits, and the last one read stays
// there. The shape is checked once in the constructor. Axis ranges and the axis mode are only
// recorded and do not alter the values read.
constexpr DWORD kAxisOffsets[FakePad::kMaxAxes] = {
    offsetof(DIJOYSTATE, lX),        offsetof(DIJOYSTATE, lY),
    offsetof(DIJOYSTATE, lZ),        offsetof(DIJOYSTATE, lRx),
    offsetof(DIJOYSTATE, lRy),       offsetof(DIJOYSTATE, lRz),
    offsetof(DIJOYSTATE, rglSlider), offsetof(DIJOYSTATE, rglSlider) + sizeof(LONG),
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

// Axes 6 and 7 map to rglSlider[0] and rglSlider[1]. The axis is not checked here, so callers run
// CheckAxis first.
LONG& AxisField(DIJOYSTATE& state, uint32_t axis) {
    switch (axis) {
        case 0:
            return state.lX;
        case 1:
            return state.lY;
        case 2:
            return state.lZ;
        case 3:
            return state.lRx;
        case 4:
            return state.lRy;
        case 5:
            return state.lRz;
        default:
            return state.rglSlider[axis - 6];
    }
}

void Describe(DIDEVICEOBJECTINSTANCEA& object, const GUID& type_guid, DWORD offset, DWORD type,
              const char* name) {
    object.guidType = type_guid;
    object.dwOfs = offset;
    object.dwType = type;
    std::snprintf(object.tszName, sizeof(object.tszName), "%s", name);
}

DIJOYSTATE RestingState() {
    DIJOYSTATE state{};
    // A zeroed hat would read as pointing north, so centred needs its own value.
    for (DWORD& pov : state.rgdwPOV) pov = DIJOFS_POV_CENTERED;
    return state;
}

}  // namespace

GUID FakePadGuid(uint32_t index) {
    // The index goes into the first field, so each pad gets a distinct GUID: pad 3 has 0x5AD0003
    // there.
    return GUID{0x5AD0000u + index, 0x7A4E, 0x4F1D, {'F', 'A', 'K', 'E', 'P', 'A', 'D', 0}};
}

FakePad::FakePad(uint32_t index, PadConfig config)
    : FakeUnit("Joypad" + std::to_string(index), FakePadGuid(index)),
      index_(index),
      config_(std::move(config)),
      state_(RestingState()) {
    // The axis tables and ranges_ have kMaxAxes entries and are indexed by axis number, so a
    // larger count must not get past this point.
    if (config_.axes > kMaxAxes) throw std::invalid_argument("FakePad: more than 8 axes");
    if (config_.povs > kMaxPovs) throw std::invalid_argument("FakePad: more than 4 hats");
    ranges_.fill(kDefaultRange);
}

void FakePad::CheckButton(uint32_t button) const {
    if (button >= config_.buttons)
        throw std::out_of_range(Name() + " has no button " + std::to_string(button));
}

void FakePad::CheckAxis(uint32_t axis) const {
    if (axis >= config_.axes)
        throw std::out_of_range(Name() + " has no axis " + std::to_string(axis));
}

FakePad& FakePad::SetButton(uint32_t button, bool down) {
    return SetButtonByte(button, down ? 0x80 : 0x00);
}

FakePad& FakePad::SetButtonByte(uint32_t button, BYTE value) {
    CheckButton(button);
    // rgbButtons has 32 entries. On a 48-button pad, button 40 passes CheckButton but leaves the
    // state unchanged.
    if (button < 32) state_.rgbButtons[button] = value;
    return *this;
}

FakePad& FakePad::SetAxis(LONG x, LONG y) {
    // Having axis 1 implies having axis 0, so one check covers both. A one-axis pad throws here
    // before either value changes.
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
    // Queued states, ranges and the axis mode survive a reset, so a state still in the queue
    // replaces this one at the next read.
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
        // The queued state is stored, not just copied out, so later setters build on it and
        // State() shows it.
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

bool FakePad::DescribeObject(std::size_t index, DIDEVICEOBJECTINSTANCEA& object) const {
    static constexpr GUID kNoGuid{};
    if (index < config_.axes) {
        const auto axis = static_cast<uint32_t>(index);
        Describe(object, AxisGuid(axis), kAxisOffsets[axis], AxisType(axis), kAxisNames[axis]);
        return true;
    }
    // Each subtraction makes index relative to the next group, and cannot wrap because index is at
    // least the count taken off. With 2 axes, 12 buttons and 1 hat, index 14 becomes 12, then 0,
    // which is hat 0; index 15 ends at 1 and returns false.
    index -= config_.axes;
    if (index < config_.buttons) {
        const auto button = static_cast<uint32_t>(index);
        const std::string name = "Button " + std::to_string(button);
        Describe(object, kNoGuid, offsetof(DIJOYSTATE, rgbButtons) + button,
                 DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(button), name.c_str());
        return true;
    }
    index -= config_.buttons;
    if (index < config_.povs) {
        const auto pov = static_cast<uint32_t>(index);
        const std::string name = "Hat " + std::to_string(pov);
        // Each hat is a 4-byte DWORD, so hat 2 lies 8 bytes into rgdwPOV.
        Describe(object, kNoGuid, offsetof(DIJOYSTATE, rgdwPOV) + 4 * pov,
                 DIDFT_POV | DIDFT_MAKEINSTANCE(pov), name.c_str());
        return true;
    }
    return false;
}

void FakePad::SetAxisRange(DWORD axis, ::AxisRange range) {
    ranges_[axis] = {range.min, range.max};
}

HRESULT FakePad::SetAxisMode(DWORD mode) {
    axis_mode_ = mode;
    // Counts every call, including one that sets the same mode again.
    ++axis_mode_settings_;
    return DI_OK;
}

const char* FakePad::ButtonLabel(DWORD button) const {
    // The label list may be shorter than the button count; a button past its end has no label,
    // just like one with an empty name.
    if (button >= config_.labels.size() || config_.labels[button].empty()) return nullptr;
    return config_.labels[button].c_str();
}

}  // namespace sorvane::fake
