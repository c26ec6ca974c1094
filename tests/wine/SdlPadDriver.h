// Virtual pads attached in this process, for the joypad layer's SDL backend
// to read: the Linux half of a measurement that Wine's DirectInput repeats.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "tests/wine/PadDriver.h"

class SdlPadDriver final : public PadDriver {
public:
    /// Starts SDL's game-controller subsystem (only virtual pads wanted).
    SdlPadDriver();
    /// Detaches what is still attached and stops the subsystem.
    ~SdlPadDriver() override;
    SdlPadDriver(const SdlPadDriver&) = delete;
    SdlPadDriver& operator=(const SdlPadDriver&) = delete;

    bool Started() const { return started_; }
    int Attach(const std::string& description) override;
    void Button(int pad, int button, bool down) override;
    void Axis(int pad, int axis, int value) override;
    void Unplug(int pad) override;

private:
    SDL_Joystick* Pad(int pad) const;
    bool started_ = false;
    std::vector<SDL_Joystick*> pads_;
};
