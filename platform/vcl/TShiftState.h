// The held modifier keys that mouse handlers receive: the forms look at Shift
// and Ctrl only.
#pragma once

#include <Qt>
#include <cstdint>

enum class ssFlag : std::uint8_t { ssShift, ssCtrl };

class TShiftState {
public:
    constexpr TShiftState() = default;

    /// True when `flag` is in the set.
    constexpr bool Contains(ssFlag flag) const { return (bits_ & Bit(flag)) != 0; }

    /// Shift and Ctrl from `modifiers` (Ctrl is the Control modifier on every platform,
    /// also on macOS); other keys and the mouse buttons are not kept.
    static TShiftState From(Qt::KeyboardModifiers modifiers);

private:
    static constexpr std::uint8_t Bit(ssFlag flag) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(flag));
    }
    std::uint8_t bits_ = 0;
};
