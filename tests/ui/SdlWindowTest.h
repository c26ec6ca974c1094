// Window tests end to end over SDL: the program's own joypad backend in place
// of the double, SDL's joystick subsystem started, and virtual pads that are
// unplugged only after the window has released its devices.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/dinput/DInputBackend.h"
#include "tests/dinput/VirtualPads.h"
#include "tests/ui/WindowFixture.h"

namespace sorvane::ui::test {

class SdlWindowTest : public WindowTest {
protected:
    // The window fixture installs the joypad double; these tests want the
    // program's own backend.
    SdlWindowTest() : previous_(SetDInputBackend(nullptr)) {}

    ~SdlWindowTest() override {
        // The window releases its devices before the pad is unplugged and
        // before SDL's joystick subsystem is stopped.
        StopWindows();
        pad_.reset();
        SetDInputBackend(previous_);
    }

    void SetUp() override {
        ASSERT_TRUE(sdl_.Started()) << SDL_GetError();
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "real joysticks are attached";
    }

    /// Plugs in a virtual pad with `buttons` buttons (two axes, no hat), in
    /// place of the one plugged in before.
    void PlugIn(int buttons) {
        pad_ = std::make_unique<VirtualPad>(2, buttons, 0);
        ASSERT_TRUE(pad_->Attached()) << SDL_GetError();
    }

    DInputBackend* previous_;
    SdlJoysticks sdl_;
    std::unique_ptr<VirtualPad> pad_;
};

}  // namespace sorvane::ui::test
