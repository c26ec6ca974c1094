// The pads of Wine's joystick driver, as a program running inside Wine sees
// them: commands appended to the pad host's control file (PadHost.cpp).
#pragma once

#include <string>

#include "tests/wine/PadDriver.h"

class PadControl final : public PadDriver {
public:
    /// The control file named by SORVANE_PAD_CONTROL (a Unix path, reached
    /// through Wine's drive Z:).
    PadControl();

    /// Whether SORVANE_PAD_CONTROL names a control file; without one no
    /// command reaches any pad.
    bool Ready() const { return !path_.empty(); }

    /// Counts the pads attached so far (every test of the Wine session
    /// appends to the same file), then attaches one more. -1 when the file
    /// cannot be written.
    int Attach(const std::string& description) override;
    void Button(int pad, int button, bool down) override;
    void Axis(int pad, int axis, int value) override;
    void Unplug(int pad) override;
    void UnplugUnoffered(int pad) override;

private:
    bool Send(const std::string& line) const;
    std::string path_;
};
