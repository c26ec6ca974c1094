// Joypads plugged in or pulled out while the window is open. A timer asks the
// input devices a few times a second whether the set of attached joypads
// changed; when it did, the window sets the input up again and shows the new
// joypads as a start with them would: detection, the six lists, the page's
// report. A capture is never changed under the user's hands: it ends at once
// only when its joypad goes away, and any other change waits for its end.
// Nothing here writes the settings file or touches Modified.
#include <QStringList>

#include "platform/vcl/EventBinder.h"
#include "ui/JoypadFunctions.h"
#include "ui/ModalBox.h"
#include "ui/Unit1.h"

using sorvane::ui::kJoypadFunctions;

namespace {

// A pad plugged in shows within half a second, while the check (one refresh of
// the joypad layer) costs next to nothing at that rate.
constexpr int kJoypadWatchInterval = 500;

}  // namespace

void TForm1::WatchJoypads() {
    JoypadWatchTimer = new TTimer(this);
    JoypadWatchTimer->SetInterval(kJoypadWatchInterval);
    const EventBinder Bind(this);
    Bind(JoypadWatchTimer, &TForm1::JoypadWatchTimerTimer);
    JoypadWatchTimer->SetEnabled(true);
}

void TForm1::JoypadWatchTimerTimer(TObject*) {
    // A box runs its own event loop, and the handler that opened it goes on
    // reading the lists once it closes: the window is not changed under it.
    // The notice waits with the joypad layer till then.
    if (sorvane::ui::BoxOpen()) return;
    WatchSettingsFile();

    const bool changed = Input.JoypadsChanged();
    switch (Watch.Look(changed, Capture.Running(), [this] {
        return Input.GetJoystickCount() == 0 || Input.JoypadAttached(0);
    })) {
        case PadWatch_t::Plug::kNothing:
            return;
        case PadWatch_t::Plug::kSetUp:
            SetUpJoypadsAgain(0);
            return;
        case PadWatch_t::Plug::kEndCaptureSetUp:
            // The capture's joypad is gone: nothing more can be captured from it.
            CancelCapture();
            AppendMessage(tr("ジョイパッドが取り外されました。"));
            // The two lines say why the capture ended; the report does not wipe them.
            SetUpJoypadsAgain(static_cast<int>(MessageWindow->Lines().size()));
            return;
    }
}

void TForm1::SetUpJoypadsAgain(int keptLines) {
    KeepListChoices();
    // The pane as a start leaves it: only the detection's own lines.
    KeepPaneLines(keptLines);
    DetectJoypads();
    // A start with a usable joypad leaves the lists and the assignment
    // button enabled; without one, the lists' refill below disables the
    // lists, and the page's report the button.
    if (JoypadCount > 0) {
        for (const auto& function : kJoypadFunctions) (this->*function.list)->setEnabled(true);
    }
    AutoSetting->setEnabled(true);
    ShowJoypadSettings();
    if (PageControl1->ActivePage() == JoyPadSheet) {
        // The report says what the detection said, and more.
        KeepPaneLines(keptLines);
        ReportJoypads();
    }
    // What the old first joypad held says nothing about the new one.
    ShowHeldButtons(0);
    UpdateLivePad();
}

void TForm1::KeepListChoices() {
    // The refill selects what the record holds, so the record takes what a
    // save would write. Without a usable joypad the lists are not the user's
    // choices (a save does not read them either).
    if (JoypadCount <= 0) return;
    for (std::size_t i = 0; i < kJoypadFunctions.size(); ++i)
        Settings.*kJoypadFunctions[i].field = ButtonToSave(i);
}

void TForm1::KeepPaneLines(int lines) {
    const QStringList kept = MessageWindow->Lines().mid(0, lines);
    MessageWindow->Clear();
    for (const QString& line : kept) MessageWindow->Append(line);
}
