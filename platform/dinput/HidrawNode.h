// Whether the player can open a pad's hidraw node, which Wine opens to hand
// a PlayStation pad to the game in its own HID report (PadPresentation.h).
// Distributions let the seated user open joypads' event nodes, but hidraw
// nodes only through an extra udev rule (Steam's steam-devices package ships
// one): without it Wine drops the pad.
#pragma once

#include <string>

/// Whether the hidraw node behind the SDL device path `sdl_path` can be
/// opened for reading and writing, as Wine opens it. `sdl_path` is a hidraw
/// node itself (SDL reads the pad through its HID driver) or an event node
/// (/dev/input/eventN), whose pad's hidraw node is looked up under
/// `sys`/class/input/eventN/device/device/hidraw/. True when the path is
/// empty or neither, or no node is found: only a node that exists and cannot
/// be opened answers false.
bool HidrawNodeUsable(const std::string& sdl_path, const std::string& sys = "/sys",
                      const std::string& dev = "/dev");
