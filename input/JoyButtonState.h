// The state of one joypad as polling builds it: 39 bytes, each 0 or 1.
#pragma once

#include <cstdint>

struct JoyButtonState {
    uint8_t Button[32];  // 1 while button 0..31 is down
    uint8_t Up;          // 1 while the stick is at or beyond the threshold upwards
    uint8_t Down;
    uint8_t Left;
    uint8_t Right;
    uint8_t Reserved1;  // always 0
    uint8_t AnyButton;  // 1 while any of buttons 0..31 is down; directions do not count
    uint8_t Reserved2;  // always 0
};
static_assert(sizeof(JoyButtonState) == 39, "callers copy and compare the record as 39 bytes");
