// Window tests end to end over SDL: the program's own joypad backend in place
// of the double, SDL's joystick subsystem started, and virtual pads that are
// unplugged only after the window has released its devices.
#pragma once

#include <SDL.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/dinput/DInputBackend.h"
#include "platform/dinput/DirectInput8Create.h"
#include "tests/dinput/VirtualPads.h"
#include "tests/ui/WindowFixture.h"
#include "ui/GameFolder.h"
#include "ui/RuntimeChoiceStore.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {

class SdlWindowTest : public WindowTest {
protected:
    // The window fixture installs the joypad double; these tests want the
    // program's own backend.
    // No Wine prefix of the machine's decides how the pads are numbered:
    // WINEPREFIX names a folder without one (the game folder is a fresh
    // temporary one), so game controllers are mapped, as Wine's default is.
    SdlWindowTest() : previous_(SetDInputBackend(nullptr)) {
        if (const char* value = std::getenv("WINEPREFIX")) previous_prefix_ = value;
        ::setenv("WINEPREFIX", "/nonexistent/sorvane-test-prefix", 1);
    }

    ~SdlWindowTest() override {
        // The window releases its devices before the pad is unplugged and
        // before SDL's joystick subsystem is stopped.
        StopWindows();
        pad_.reset();
        SetDInputBackend(previous_);
        DInputSetRuntimeChoice(RuntimeChoice::Detected);
        if (previous_prefix_)
            ::setenv("WINEPREFIX", previous_prefix_->c_str(), 1);
        else
            ::unsetenv("WINEPREFIX");
    }

    // The pads are numbered as Wine 9.0 and older show them, chosen for the
    // game folder in a configuration of the test's own, so that no test
    // depends on the Wine installed (nor starts it to ask its version).
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config_.path());
        RememberRuntimeChoice(CurrentFolder(), RuntimeChoice::WineUpTo9_0);
        DInputSetRuntimeChoice(RuntimeChoice::WineUpTo9_0);
        ASSERT_TRUE(sdl_.Started()) << SDL_GetError();
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "real joysticks are attached";
    }

    /// The pane's line on the runtime the numbers follow, as these tests
    /// choose it.
    static constexpr const char* kRuntimeLine =
        "ボタン番号の基準: Wine 9.0（プレフィックス: "
        "/nonexistent/sorvane-test-prefix、手動で選択）";

    /// Plugs in a plain virtual pad with `buttons` buttons (two axes, no
    /// hat), in place of the one plugged in before.
    void PlugIn(int buttons) {
        pad_ = std::make_unique<VirtualPad>(2, buttons, 0);
        ASSERT_TRUE(pad_->Attached()) << SDL_GetError();
    }

    /// Plugs in a virtual game controller with SDL's automatic mapping, in
    /// place of the pad plugged in before: six axes and 11 buttons, A, B, X,
    /// Y, Back, Guide, Start, left stick, right stick, left shoulder, right
    /// shoulder (SDL's buttons 0 to 10), which the game numbers 0 1 2 3 6 -
    /// 7 8 9 4 5.
    void PlugInController() {
        pad_ = std::make_unique<VirtualPad>(6, 11, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
        ASSERT_TRUE(pad_->Attached()) << SDL_GetError();
    }

    /// Writes a settings file that binds the six functions to buttons 0 to 5,
    /// in their order (shot, bomb, change, reverse, pause, screenshot).
    void WriteButtonsInOrder() {
        WriteInf({{"SHOT", "0"},
                  {"BOMB", "1"},
                  {"CHANGE", "2"},
                  {"REVERSE", "3"},
                  {"PAUSE", "4"},
                  {"SSHOT", "5"}});
    }

    /// Starts the window on its input page, made active: the live pad reads
    /// only in an active window.
    void StartActiveOnInputPage() {
        StartWindow();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, 60000));
        Form1->PageControl1->SetActivePage(Form1->JoyPadSheet);
    }

    DInputBackend* previous_;
    std::optional<std::string> previous_prefix_;
    QTemporaryDir config_;
    SdlJoysticks sdl_;
    std::unique_ptr<VirtualPad> pad_;
};

}  // namespace sorvane::ui::test
