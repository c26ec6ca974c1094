// Automatic button assignment: the user presses one joypad button per
// function, in the fixed function order, while Timer1 polls the first joypad.
// The capture itself is a state machine (document/ButtonCapture.h); the
// window runs Timer1 while it runs, shows its prompts and puts what it took
// into the lists.
#include <QString>

#include "document/HeldButtons.h"
#include "ui/JoypadFunctions.h"
#include "ui/ModalBox.h"
#include "ui/Unit1.h"

using sorvane::ui::kJoypadFunctions;

namespace {

constexpr char kCancelled[] = QT_TRANSLATE_NOOP("TForm1", "自動設定をキャンセルしました。");
constexpr char kDone[] = QT_TRANSLATE_NOOP("TForm1", "設定は終了しました。");

// "【name】に割り当てるボタンを押して下さい。", after a line break for every
// prompt but the first of a capture.
QString Prompt(std::int32_t function, bool lineBreak) {
    const char* name = kJoypadFunctions[static_cast<std::size_t>(function)].promptName;
    return (lineBreak ? QStringLiteral("\n") : QString()) +
           TForm1::tr("【%1】に割り当てるボタンを押して下さい。").arg(TForm1::tr(name));
}

}  // namespace

void TForm1::ShowCapture(bool running) {
    Timer1->SetEnabled(running);  // first tick one interval after a start
    AutoSetting->setText(running ? tr("自動設定のキャンセル") : tr("ジョイパッドの自動設定"));
    CloseButton->setEnabled(!running);
    InitializeButton->setEnabled(!running);
    SaveButton->setEnabled(!running);
    // The pads are not set up again under a capture.
    RuntimeChoiceBox->setEnabled(!running);
    // The capture's prompts say what to press; after it, the page shows the pad live.
    UpdateLivePad();
}

void TForm1::EndCapture(const char* line) {
    AppendMessage(tr(line));
    Capture.End();
    ShowCapture(false);
}

void TForm1::CancelCapture() {
    // What was captured so far is dropped; the lists stay as they are.
    EndCapture(kCancelled);
}

void TForm1::AutoSettingClick(TObject*) {
    if (Capture.Running()) {
        CancelCapture();
        return;
    }
    Capture.Start();
    // The pane is not emptied: the prompt follows the page's report.
    AppendMessage(Prompt(0, false));
    ShowCapture(true);
}

void TForm1::Timer1Timer(TObject*) {
    // A tick never runs inside another handler's box.
    if (sorvane::ui::BoxOpen()) return;
    if (!Capture.AsksForAButton()) {
        EndCapture(kDone);
        return;
    }
    if (JoypadCount <= 0) return;

    switch (Capture.Press(ReadFirstPad(), sorvane::ui::ListedButtons(Input.GetButtonCount(0)))) {
        case Capture_t::Tick::kNothing:
            return;
        case Capture_t::Tick::kDuplicate:
            AppendMessage(tr("※※ボタンが重複しています。\n再度設定して下さい。※※"));
            AppendMessage(Prompt(AssignStep, true));
            return;
        case Capture_t::Tick::kNext:
            AppendMessage(Prompt(AssignStep, true));
            return;
        case Capture_t::Tick::kComplete:
            break;
    }
    EndCapture(kDone);
    // In function order (Screenshot before Pause), not in the file's key order.
    for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f)
        (this->*kJoypadFunctions[f].list)->SetItemIndex(AssignedButtons[f]);
    // The program's selection runs no change handler; the captured buttons
    // are still an edit the user would not want to lose on closing.
    Modified = true;
}

sorvane::document::HeldButtons TForm1::ReadFirstPad() {
    // Keyboard first, then the pads, as every poll of the input devices.
    JoyButtonState record{};
    Input.KeepPreviousKeys();
    Input.Update();
    Input.GetJoyButton(record, 0);
    return sorvane::document::HeldOf(record);
}
