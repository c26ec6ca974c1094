// The order in which Wine's DirectInput offers pads, which decides the
// game's first joypad. DirectInput walks the HID interfaces as setupapi
// lists them, and setupapi lists the registry's keys of the interfaces, which
// wineserver keeps sorted without regard to case. A key is the interface's
// device path in lower case, so the pads come in the order of
//   hid#vid_vvvv&pid_pppp[&ig_00]#VERSION&SERIAL&...
// (Wine 8.0 to 10.x): by vendor and product id; a plain device ('#') before
// a gamepad of the same ids ("&ig_00", the device that Wine's XInput driver
// puts over a pad it takes for a gamepad); then by the instance id Wine's bus
// gives the pad, as text: the product version in decimal, then the serial.
// For a pad whose serial SDL does not know, Wine makes one of SDL's GUID (32
// hexadecimal digits, the name's checksum among them) and the pad's index in
// SDL's list when it came: "GUID.INDEX". So pads with the same ids come in
// the order of their GUIDs, not of their plugging; only pads alike in GUID
// too keep SDL's order (as text: index 10 comes before index 9).
//
// Where read: dlls/dinput/dinput_main.c dinput8_EnumDevices (8.0; dinput.c in
// 10.0) and joystick_hid.c hid_joystick_device_open; dlls/setupapi/devinst.c
// SETUPDI_EnumerateMatchingInterfaces and SETUPDI_CreateSymbolicLinkPath
// (CharLowerW); server/registry.c find_subkey (memicmp_strW);
// dlls/hidclass.sys/pnp.c driver_add_device ("HID\\%s"); dlls/winexinput.sys
// /main.c ("&IG_00"); dlls/winebus.sys/main.c get_instance_id and
// bus_sdl.c sdl_add_device (the serial). Measured with the joypad numbers'
// cross-check (tests/wine) under Wine 8.0 and 10.0.
#pragma once

#include <cstdint>
#include <string>

/// What Wine's order of a pad that reaches the game through Wine's SDL path
/// depends on.
struct WinePadOrderFacts {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    /// Wine offers it as a gamepad (a game controller while "Map
    /// Controllers" is on, or a pad with six axes and fourteen buttons).
    bool gamepad = false;
    /// SDL's product version of the pad.
    std::uint16_t version = 0;
    /// SDL's GUID of the pad.
    std::uint8_t guid[16] = {};
    /// The pad's index in SDL's list of joysticks.
    int sdl_index = 0;
};

/// The part of the registry key of the pad's HID interface that decides its
/// place (lower case, as the key): pads are offered in the order of these
/// texts, compared byte by byte. Pads with equal keys keep SDL's order.
/// Serial numbers that Wine's own SDL may know (from SDL's HID drivers, which
/// the layer does not use) are not known here: every pad counts as one
/// without. Never fails.
std::string WinePadOrderKey(const WinePadOrderFacts& pad);
