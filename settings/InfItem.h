// One key/value item of the settings file store, in the layout the game's
// own reader uses: the section index, then two fixed 256-byte texts.
#pragma once

#include <cstdint>

struct InfItem {
    /// Index of the section the item belongs to (0 is the unnamed section).
    int32_t Section;
    /// NUL-terminated key, at most 255 bytes; compared byte for byte.
    char Key[256];
    /// NUL-terminated value, at most 255 bytes.
    char Value[256];
};

static_assert(sizeof(InfItem) == 4 + 256 + 256);
