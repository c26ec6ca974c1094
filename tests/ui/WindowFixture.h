// Shared set-up of the window tests: a fresh temporary current directory (the
// window reads and writes Sorvane.inf there), the joypad double with the
// pads a test asks for, the windows built as the program builds them, and
// the message and modal boxes answered through the window layer's hooks.
#pragma once

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dinput/fake/FakeDirectInput.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/ModalHook.h"

class QWidget;
class TComboBox;
class TForm;
class TRadioGroup;
class TTimer;

namespace sorvane::ui::test {

/// One message box the window showed.
struct ShownBox {
    std::string text;  // UTF-8
    std::string caption;
    int flags = 0;
};

/// QString as UTF-8, so that failures print readable Japanese.
std::string U8(const QString& text);

// User actions on the real widgets. Each first brings the widget's page to
// the front, as the user must.
/// Selects the page that holds `widget`, if it lies on one.
void ShowPageOf(QWidget* widget);
/// Clicks item `index` of a radio group.
void ClickItem(TRadioGroup* group, int index);
/// Clicks a widget (a push button) with the left button.
void Click(QWidget* widget);
/// Picks entry `index` of a drop-down with the keyboard, as a user does.
void ChooseEntry(TComboBox* list, int index);

/// Makes every write to a file fail with EFBIG while it lives (also as root,
/// where permissions do not stop anything).
class FileSizeLimit {
public:
    FileSizeLimit();
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

/// The bound of every wait for a condition. Only a fault ever reaches it: a
/// loaded machine or a sanitizer build makes timers and processes late, never
/// wrong, so the bound is far above any normal wait.
constexpr std::chrono::milliseconds kGenerousWait = std::chrono::seconds(60);

/// Runs the event loop until `done` holds; false after `limit` without it.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kGenerousWait);

/// Runs the event loop until `timer` has ticked `ticks` more times (its own
/// handler runs first each time); false if it did not within kGenerousWait.
bool RunTicks(TTimer* timer, int ticks);

/// Runs the event loop until a probe timer of `span` has fired. Every timer
/// that was due before it has then had its turn, however late the machine
/// runs: for checks that something does not happen.
void LetTimersRun(std::chrono::milliseconds span);

/// The printed names of game controllers' buttons, in the game's order.
inline const std::vector<std::string> kXInputLabels = {"A",  "B",    "X",     "Y",  "LB",
                                                       "RB", "Back", "Start", "LS", "RS"};
inline const std::vector<std::string> kPlayStation3Labels = {"×",  "○",      "□",     "△",  "L1",
                                                             "R1", "Select", "Start", "L3", "R3"};
inline const std::vector<std::string> kPlayStation4Labels = {"×",  "○",     "□",       "△",  "L1",
                                                             "R1", "Share", "Options", "L3", "R3"};
inline const std::vector<std::string> kPlayStation5Labels = {"×",  "○",      "□",       "△",  "L1",
                                                             "R1", "Create", "Options", "L3", "R3"};

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    /// Attaches joypads with these button counts (before StartWindow).
    void AttachPads(const std::vector<unsigned>& buttons);
    /// Attaches a game controller whose ten buttons carry these printed
    /// names (before StartWindow), as the SDL backend presents one.
    void AttachController(const std::vector<std::string>& labels);
    /// Writes Sorvane.inf into the current directory, one "KEY=VALUE" per
    /// entry, lines ended by CR LF.
    void WriteInf(const std::vector<std::pair<std::string, std::string>>& items);
    /// The settings file's bytes; std::nullopt when there is none.
    std::optional<std::string> InfBytes() const;
    /// The settings file's items as key -> value text.
    std::map<std::string, std::string> InfValues() const;

    /// Builds Form1 and Form3 as the program does (the joypads' start begun
    /// ahead; Form1 is valid while its constructor runs; the About box waits
    /// for the banner, or BuildAboutDialog) and shows the main window.
    void StartWindow();
    /// Destroys the windows in reverse order of creation (also done at the end).
    void StopWindows();

    /// The next message boxes are answered with these, in order. A box with no
    /// answer left fails the test and answers IDCANCEL.
    void Answer(std::initializer_list<int> answers);
    const std::vector<ShownBox>& Boxes() const { return boxes_; }
    /// Forms shown modally, in order, with what the form's picture held then.
    const std::vector<TForm*>& ModalShowings() const { return modal_; }

    /// The message pane's lines (UTF-8).
    std::vector<std::string> PaneLines() const;

    sorvane::fake::FakeDirectInput fake;

private:
    std::filesystem::path previous_dir_;
    std::filesystem::path dir_;
    MessageBoxHook previous_box_hook_;
    ShowModalHook previous_modal_hook_;
    std::deque<int> answers_;
    std::vector<ShownBox> boxes_;
    std::vector<TForm*> modal_;
};

}  // namespace sorvane::ui::test
