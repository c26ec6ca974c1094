// The set of held modifier keys and mouse buttons that mouse handlers receive.
#pragma once

#include <Qt>
#include <cstdint>

enum class ssFlag : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

class TShiftState {
public:
    constexpr TShiftState() = default;

    /// True when `flag` is in the set.
    constexpr bool Contains(ssFlag flag) const { return (bits_ & Bit(flag)) != 0; }

    /// Adds `flag` to the set; returns the set, so additions chain.
    constexpr TShiftState& operator<<(ssFlag flag) {
        bits_ = static_cast<std::uint8_t>(bits_ | Bit(flag));
        return *this;
    }

    /// Removes `flag` from the set.
    constexpr TShiftState& operator>>(ssFlag flag) {
        bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(flag));
        return *this;
    }

    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool operator==(const TShiftState&) const = default;

    /// Shift, Alt and Ctrl from `modifiers`; left, right and middle from `buttons`.
    /// (Ctrl is the Control modifier on every platform, also on macOS.)
    static TShiftState From(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

private:
    static constexpr std::uint8_t Bit(ssFlag flag) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(flag));
    }
    std::uint8_t bits_ = 0;
};
