// Tests of the input devices under Wine: a window in front for the devices
// to cooperate with, the session's pads (tests/wine/PadControl.h), and ways
// to wait for what Wine's joystick driver does in its own time.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/COrunInput.h"
#include "tests/wine/ForegroundWindow.h"
#include "tests/wine/PadControl.h"

class WineInputTest : public ::testing::Test {
protected:
    /// Fails the test unless the window is in front; waits until the session
    /// offers no game controller (a previous test's pads may still be going).
    void SetUp() override;
    /// Pulls out every pad the test attached and waits until they are gone.
    void TearDown() override;

    /// Attaches a pad (a tests/wine/PadFile.h line); its host number.
    int Attach(const std::string& description);

    /// Pulls pad `pad` out.
    void Unplug(int pad);

    /// Sets `input` up again until it takes `count` joypads, settled
    /// (tests/wine/PadSlot.h); whether it did.
    bool TakeJoypads(COrunInput& input, uint32_t count);

    /// The record of joypad `slot` after a fresh Update.
    static JoyButtonState Poll(COrunInput& input, uint32_t slot);

    /// Once no joypad shows a button, presses and lets go of button 0 of pad
    /// `pad` (tests/wine/PadSlot.h) and answers the joypad whose record
    /// showed it; -1 when none did within the bound.
    int SlotOf(COrunInput& input, int pad);

    /// Holds button 0 of pad `pad` after whatever was sent before, waits until
    /// joypad `slot` shows it, and answers the record read then: every
    /// earlier command to the pad has arrived in it. Lets go of button 0 after.
    JoyButtonState ReadAfterFence(COrunInput& input, int pad, uint32_t slot);

    ForegroundWindow& window_ = SharedForegroundWindow();
    PadControl pads_;
    std::vector<int> attached_;
};
