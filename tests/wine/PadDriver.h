// What a measurement does to virtual pads, wherever they live: attached in
// this process (SDL) or inside Wine's joystick driver (the pad host).
#pragma once

#include <string>

class PadDriver {
public:
    virtual ~PadDriver() = default;
    /// Attaches the pad a PadFile.h line describes; its number (from 0, in
    /// the order of attachment), or -1 when it cannot be attached.
    virtual int Attach(const std::string& description) = 0;
    /// Holds or lets go of SDL button `button` of pad `pad`.
    virtual void Button(int pad, int button, bool down) = 0;
    /// Moves SDL axis `axis` of pad `pad` to `value` (-32768..32767).
    virtual void Axis(int pad, int axis, int value) = 0;
    /// Pulls pad `pad` out.
    virtual void Unplug(int pad) = 0;
    /// Pulls out pad `pad`, which the game was never offered: Wine's driver
    /// may hold such a pad open for good (before Wine 10.9 it makes no
    /// device of a joystick without axes, and never closes it).
    virtual void UnplugUnoffered(int pad) { Unplug(pad); }
};
