// The order of Wine's DirectInput: the key of a pad's HID interface.
#include "platform/dinput/WinePadOrder.h"

#include <cstdio>

std::string WinePadOrderKey(const WinePadOrderFacts& pad) {
    // hid#vid_vvvv&pid_pppp&ig_00# + version & 32 digits . index, well below 96.
    char key[96];
    int at = std::snprintf(key, sizeof key, "hid#vid_%04x&pid_%04x%s#%u&", pad.vendor, pad.product,
                           pad.gamepad ? "&ig_00" : "", static_cast<unsigned>(pad.version));
    for (const std::uint8_t byte : pad.guid)
        at += std::snprintf(key + at, sizeof key - static_cast<std::size_t>(at), "%02x", byte);
    std::snprintf(key + at, sizeof key - static_cast<std::size_t>(at), ".%d", pad.sdl_index);
    return key;
}
