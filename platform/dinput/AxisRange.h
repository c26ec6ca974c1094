// The range an axis reports in, and the mapping from SDL's raw axis values.
#pragma once

#include <cstdint>

#include "platform/dinput/DInputTypes.h"

struct AxisRange {
    LONG min;
    LONG max;
};

/// Until a range is set, axes report 0..65535: the raw value shifted so that
/// the full travel is non-negative, which is what the input API's callers
/// traditionally expect before they set a range of their own.
constexpr AxisRange kDefaultAxisRange{0, 65535};

/// Maps a raw value (-32768..32767) linearly onto range (min < max),
/// rounding to the nearest step: -32768 gives min, 32767 gives max, and 0
/// gives the centre of a symmetric range (0 for -1000..1000).
constexpr LONG ScaleAxis(std::int16_t raw, AxisRange range) {
    const std::int64_t span = std::int64_t{range.max} - range.min;
    const std::int64_t offset = std::int64_t{raw} + 32768;  // 0..65535
    const std::int64_t scaled = (offset * span * 2 + 65535) / (2 * 65535);
    return static_cast<LONG>(range.min + scaled);
}

/// What a centred stick (raw 0) reports; also the value of every axis of a
/// pad that went away.
constexpr LONG AxisCentre(AxisRange range) { return ScaleAxis(0, range); }
