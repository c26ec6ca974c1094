// The main window: every setting of the game on tab pages, the joypad button
// lists, saving and resetting, the close query and the banner that opens the
// About box. The controls come from resources/Unit1.ui; the window owns the
// input devices and the settings store for its whole life.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/ButtonCapture.h"
#include "document/HeldButtons.h"
#include "document/PadWatch.h"
#include "document/SettingsDocument.h"
#include "input/COrunInput.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TTimer.h"
#include "settings/COrunInf.h"
#include "settings/GameSettings.h"
#include "settings/SettingsSnapshot.h"
#include "ui/JoypadFunctions.h"
#include "ui/SettingControls.h"
#include "ui_Unit1.h"

namespace sorvane::ui {
class LiveTitle;
}

/// The controls of the window description, created before any other member:
/// the generated Ui class fills them in this base's constructor, so the input
/// devices and the store (members of TForm1) are constructed after them and
/// destroyed before them.
class TForm1Controls : public TForm, public Ui_TForm1 {
public:
    TForm1Controls();

    /// Not part of the description: a timer is no widget. 50 ms, disabled.
    TTimer* Timer1;
};

class TForm1 : public TForm1Controls {
    // The window's texts are translated in the context of its description.
    Q_DECLARE_TR_FUNCTIONS(TForm1)

public:
    /// Builds the controls, the input devices and the store, then runs FormCreate.
    TForm1();
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // --- handlers (bound in the constructor) ---

    /// Start-up: load the settings (saying so when the file exists but was not
    /// read whole), detect joypads, show the settings, clear Modified, set the
    /// hints.
    void FormCreate(TObject* Sender);
    /// Every close asks here; with unsaved changes: save (Yes; the window stays
    /// open when the save did not write the file), discard (No) or stay (Cancel).
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    /// Remembers whether Shift and Ctrl were held during the last movement over
    /// the bare window, the banner or the first page (picks the About picture).
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    /// Opens the About box modally.
    void Image1Click(TObject* Sender);
    /// Takes the controls into the settings and writes the file; asks first when
    /// two joypad functions share a button, and before replacing a file that
    /// was not read whole.
    void SaveButtonClick(TObject* Sender);
    /// Resets the settings to their defaults in the window (not in the file).
    void InitializeButtonClick(TObject* Sender);
    /// Asks the window to close, as the close box does.
    void CloseButtonClick(TObject* Sender);
    /// Marks the settings as changed.
    void WindowSettingClick(TObject* Sender);
    /// Shows a volume bar's position in its label.
    void MusicVolumeBarChange(TObject* Sender);
    void SEVolumeBarChange(TObject* Sender);
    /// Sets the screenshot counter field to 0 and marks the settings as changed.
    void SShotCountResetClick(TObject* Sender);
    /// Captions of the function boxes for the chosen control style.
    void ControlSettingGroupClick(TObject* Sender);
    /// Reports the attached joypads each time the joypad page is shown.
    void JoyPadSheetShow(TObject* Sender);
    /// Starts or cancels the automatic button assignment.
    void AutoSettingClick(TObject* Sender);
    /// The player's choice of the runtime the numbers follow: remembered for
    /// the game folder, and the joypads set up again under it.
    void RuntimeChoiceBoxChange(TObject* Sender);
    /// One step of the automatic button assignment (every 50 ms while it runs).
    void Timer1Timer(TObject* Sender);
    /// Asks a few times a second whether joypads were plugged in or pulled
    /// out, and if so takes the new set over (see Unit1Hotplug.cpp).
    void JoypadWatchTimerTimer(TObject* Sender);
    /// Reads the first joypad and lights the function boxes whose buttons are
    /// held (see Unit1LivePad.cpp); every 50 ms while the joypad page shows.
    void LivePadTimerTimer(TObject* Sender);

    // --- operations ---

    /// Puts the settings record into the controls (each through its own setter,
    /// so the controls' handlers run as for a change), joypad lists last.
    void ShowSettings();
    /// True when two of the six functions would be saved with the same button
    /// (a list without a selection keeps its stored button); always false
    /// without a usable joypad.
    bool HasDuplicateButtons();
    /// What a save takes for `row` from the window: the control's value; for
    /// a button list the selected button (else the stored one), and without a
    /// usable joypad the stored button, as the lists are not read then.
    std::int32_t ValueToSave(const GameSettingField& row);
    /// Looks at the settings file, twice a second from the joypad watch's
    /// timer: when another program changed it and the window holds no unsaved
    /// changes, shows it as a start would. Not during a capture or while a
    /// modal box is open. Reads the bytes only when the file's stamp allows a
    /// change since they were last found the same (see ReadIfChanged).
    void WatchSettingsFile();

    // --- owned objects, in construction order ---

    COrunInput Input;
    /// The settings being edited, their file and what the user changed.
    sorvane::document::SettingsDocument Document;
    /// The document's store and record, under the names the window has
    /// always given them.
    COrunInf& Inf = Document.Inf;
    GameSettings& Settings = Document.Settings;

    // --- window state ---

    /// Joypads taken over at start-up, and again whenever joypads are plugged
    /// in or pulled out; 0 when none or when the first has fewer than 4
    /// buttons. Only ever lowered in between.
    std::int32_t JoypadCount = 0;
    /// The settings were changed since they were last loaded or saved.
    bool Modified = false;
    /// Selects the About box's alternative picture.
    bool AltAboutPicture = false;
    /// The automatic assignment, whose state the window shows.
    using Capture_t = sorvane::document::ButtonCapture<sorvane::ui::kJoypadFunctionCount>;
    Capture_t Capture;
    /// Index of the function the automatic assignment is capturing;
    /// kJoypadFunctionCount when done (the capture's own).
    std::int32_t& AssignStep = Capture.step;
    /// Buttons captured so far by the automatic assignment (the capture's own).
    std::array<std::int32_t, sorvane::ui::kJoypadFunctionCount>& AssignedButtons = Capture.assigned;
    /// Not part of the description: runs JoypadWatchTimerTimer from the end of
    /// start-up on, for the window's whole life.
    TTimer* JoypadWatchTimer = nullptr;
    /// Not part of the description: 50 ms; runs LivePadTimerTimer while the
    /// joypad page shows in the active window, no capture runs and a usable
    /// joypad is present.
    TTimer* LivePadTimer = nullptr;
    /// The live view as the player sees it: the group's caption (its own
    /// with nothing held), and whether function `function`'s box shows lit
    /// (`function` < kJoypadFunctionCount).
    QString LivePadCaption() const;
    bool LivePadLit(std::size_t function) const;

private:
    /// The save behind SaveButtonClick: true only when the file was written.
    bool SaveSettings();
    /// What a save writes for function `function` (an index into the function
    /// table): the entry its list selects, or the stored button when the list
    /// has no selection.
    std::int32_t ButtonToSave(std::size_t function);
    void BindHandlers();
    /// Runs WindowSettingClick after the control's own change handler.
    template <class Control>
    void AlsoMarkModified(Control* control);
    void DetectJoypads();
    /// Says that the first joypad has too few buttons to be used and counts
    /// it as none (JoypadCount 0).
    void RefuseSmallJoypad();
    /// The pane's lines on the runtime the numbers follow and on the pads
    /// the game cannot see (ui/PadRuntimeText.h), when any pad is attached.
    void ReportPadRuntime();
    /// Fills the runtime choices and selects the one remembered for the game
    /// folder, which the joypad layer then applies.
    void LoadRuntimeChoice();
    void ShowJoypadSettings();
    /// How the lists and the live caption name button `button` (0-based) of
    /// the first joypad: "ボタン3", or "ボタン3 (X)" where the joypad is a
    /// game controller whose button has a printed name.
    QString ButtonText(std::int32_t button);
    void SetHints();
    /// Appends one line (UTF-8) to the message pane.
    void AppendMessage(std::string_view utf8);
    void AppendMessage(const QString& line);

    // Automatic assignment (Unit1AutoAssign.cpp).
    /// Shows whether the capture runs: Timer1, the button's caption, Close,
    /// Initialize and Save locked while it runs, the live view.
    void ShowCapture(bool running);
    /// Polls the input devices as a capture does and returns the first
    /// joypad's held buttons (0 when it cannot be read).
    sorvane::document::HeldButtons ReadFirstPad();
    /// Ends a capture: appends `line`, ends the capture and shows it ended.
    /// `line` is a source text of the TForm1 context, appended translated.
    void EndCapture(const char* line);
    /// Ends a capture as the user's cancel does.
    void CancelCapture();

    // Joypad page (Unit1JoypadPage.cpp).
    /// The page's report, appended to the pane as it stands.
    void ReportJoypads();

    // Joypads plugged in or pulled out (Unit1Hotplug.cpp).
    /// Creates and starts JoypadWatchTimer.
    void WatchJoypads();
    /// Sets the input up again and shows the new joypads as a start would.
    /// The first `keptLines` lines of the pane stay.
    void SetUpJoypadsAgain(int keptLines);
    /// Takes what a save would write for the six functions (ButtonToSave)
    /// into the record, so that a refill of the lists keeps them.
    void KeepListChoices();
    /// Empties the pane but for its first `lines` lines.
    void KeepPaneLines(int lines);

    // The first joypad shown live on the joypad page (Unit1LivePad.cpp).
    /// Creates LivePadTimer and follows the page, the window's activation and
    /// its visibility.
    void WatchLivePad();
    /// Starts the live poll when the window's state allows it, or stops it and
    /// puts the boxes and the group caption back as they were.
    void UpdateLivePad();
    /// Whether the live poll may run: the joypad page in front of the active
    /// window, no capture, a usable joypad.
    bool LivePadMayRun();
    /// Shows `held` (bit i: button i down; 0: nothing) in the boxes and the
    /// group caption, changing only what differs from what they show.
    void ShowHeldButtons(std::uint32_t held);
    /// Follows the page and the window's activation for the live poll; goes
    /// with the window's own destruction, before its controls are destroyed.
    QObject* livePadWatch = nullptr;
    /// The titles the live view paints: the group's caption, and each
    /// function box's, lit while its button is held. Owned by their boxes.
    sorvane::ui::LiveTitle* heldTitle = nullptr;
    std::array<sorvane::ui::LiveTitle*, sorvane::ui::kJoypadFunctionCount> functionTitles{};
    /// The joypads plugged in or pulled out, and the live view's state.
    using PadWatch_t = sorvane::document::PadWatch<sorvane::ui::kJoypadFunctionCount>;
    PadWatch_t Watch;

    // The settings file, shared with the game (Unit1SharedFile.cpp).
    using FileWrite = sorvane::document::SettingsDocument::Write;
    /// Loads the document from `file` as at start, saying so in the pane
    /// when the file exists but was not read whole.
    void TakeSettingsFile(const sorvane::settings::FileSnapshot& file);
    /// The pane line for a load that did not read the file whole.
    void ShowLoad(const SettingsLoad& load);
    /// Tells the document what the controls show now, as a save would take
    /// it: the user's changes are what differs from this.
    void RememberShownSettings();
    /// Every setting as a save would take it from the window now (ValueToSave).
    GameSettings SettingsToSave();
    /// The file part of a save, after the duplicate question: the document
    /// saves (asking here about a file that cannot be read whole); on
    /// success the controls show what was written.
    FileWrite WriteSettingsFile();
};

/// The main window; valid from the start of its construction.
extern TForm1* Form1;
