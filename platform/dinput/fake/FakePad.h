// One game controller of the joypad API double: its shape (buttons, axes,
// hats), the state its devices report, which a test sets between polls, and
// the axis settings its devices were given.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/dinput/DInputTypes.h"
#include "platform/dinput/fake/FakeUnit.h"

namespace sorvane::fake {

/// The shape of a controller.
struct PadConfig {
    /// Any number; only buttons 0 to 31 can show in a DIJOYSTATE.
    uint32_t buttons = 12;
    /// 0 to 8, in the order X, Y, Z, Rx, Ry, Rz, slider 0, slider 1.
    uint32_t axes = 2;
    /// Point-of-view hats, 0 to 4.
    uint32_t povs = 0;
    /// The product name offered by the enumeration.
    std::string product = "Fake joypad";
    /// The printed names of buttons 0, 1, ... (UTF-8), as a game controller
    /// has them; empty for a plain pad. An empty name means none.
    std::vector<std::string> labels{};
};

class FakePad final : public FakeUnit {
public:
    static constexpr uint32_t kMaxAxes = 8;
    static constexpr uint32_t kMaxPovs = 4;

    /// Throws std::invalid_argument when the shape is out of the ranges above.
    FakePad(uint32_t index, PadConfig config);

    uint32_t Index() const { return index_; }
    const PadConfig& Config() const { return config_; }

    // Scripting the state. Each setter changes the state that the next
    // successful GetDeviceState reports, and returns the pad for chaining.
    // A button, axis or hat the pad does not have throws std::out_of_range;
    // a button from 32 up is accepted but cannot show in the state.

    /// Button down (0x80) or up (0x00).
    FakePad& SetButton(uint32_t button, bool down);
    /// The raw byte of a button (only the high bit means "down").
    FakePad& SetButtonByte(uint32_t button, BYTE value);
    /// X and Y positions, reported exactly as given: the range a device sets
    /// is recorded (AxisRange) but does not rescale what the test scripts.
    FakePad& SetAxis(LONG x, LONG y);
    /// One axis by number (0 = X ... 5 = Rz, 6 and 7 the sliders).
    FakePad& SetAxisValue(uint32_t axis, LONG value);
    /// A hat in hundredths of a degree, or DIJOFS_POV_CENTERED.
    FakePad& SetPov(uint32_t pov, DWORD value);
    /// The whole state at once, taken as given (no checks).
    FakePad& SetState(const DIJOYSTATE& state);
    /// Stick centred, hats centred, every button up.
    FakePad& Reset();
    /// States for the next successful reads, one per read; once the queue is
    /// empty the last state read goes on being reported. Lets a test script a
    /// run of timer ticks in advance.
    FakePad& QueueState(const DIJOYSTATE& state);

    /// The state the next read reports when nothing is queued.
    const DIJOYSTATE& State() const { return state_; }
    /// Whether Poll does anything: a polled pad answers DI_OK, another one
    /// DI_NOEFFECT. Polled by default.
    FakePad& SetPolled(bool polled);

    /// The range last set for an axis through DIPROP_RANGE; {0, 65535} before.
    std::pair<LONG, LONG> AxisRange(uint32_t axis) const;
    /// The axis mode last set through DIPROP_AXISMODE; DIPROPAXISMODE_ABS before.
    DWORD AxisMode() const { return axis_mode_; }
    /// How many DIPROP_AXISMODE settings succeeded.
    uint32_t AxisModeSettings() const { return axis_mode_settings_; }

    /// The object type identifier of an axis, as EnumObjects offers it.
    static DWORD AxisType(uint32_t axis);

private:
    DWORD NativeDataSize() const override;
    void ReadState(void* data) override;
    void FillCapabilities(DIDEVCAPS& caps) const override;
    bool DescribeObject(std::size_t index, DIDEVICEOBJECTINSTANCEA& object) const override;
    bool HasAxisProperties() const override { return true; }
    DWORD AxisCount() const override { return config_.axes; }
    void SetAxisRange(DWORD axis, ::AxisRange range) override;
    /// Takes absolute and relative axes alike; the input code asks for absolute.
    HRESULT SetAxisMode(DWORD mode) override;
    bool Polled() const override { return polled_; }
    const char* ButtonLabel(DWORD button) const override;

    void CheckButton(uint32_t button) const;
    void CheckAxis(uint32_t axis) const;

    uint32_t index_;
    PadConfig config_;
    DIJOYSTATE state_{};
    std::deque<DIJOYSTATE> queued_;
    bool polled_ = true;
    std::array<std::pair<LONG, LONG>, kMaxAxes> ranges_{};
    DWORD axis_mode_ = DIPROPAXISMODE_ABS;
    uint32_t axis_mode_settings_ = 0;
};

/// The instance GUID the double gives controller `index`.
GUID FakePadGuid(uint32_t index);

}  // namespace sorvane::fake
