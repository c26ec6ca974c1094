// Automatic button assignment: the user presses one joypad button per
// function, in the fixed function order, while Timer1 polls the first joypad.
#include "ui/Unit1AutoAssign.h"

#include <QApplication>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <string>

#include "ui/JoypadFunctions.h"
#include "ui/Unit1.h"

using sorvane::ui::kJoypadFunctions;

JoyButtonState PadNow;
JoyButtonState PadBefore;

namespace {

constexpr std::int32_t kFunctionCount = static_cast<std::int32_t>(kJoypadFunctions.size());
constexpr std::int32_t kRecordButtons = static_cast<std::int32_t>(sizeof PadNow.Button);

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

std::int32_t sorvane::ui::FirstNewPress(const JoyButtonState& before, const JoyButtonState& now,
                                        std::int32_t buttons) {
    const std::int32_t searched = std::min(buttons, kRecordButtons);
    for (std::int32_t i = 0; i < searched; ++i) {
        if (now.Button[i] == 1 && before.Button[i] == 0) return i;
    }
    return -1;
}

void TForm1::EndCapture(const char* line) {
    AppendMessage(tr(line));
    Timer1->SetEnabled(false);
    AutoSetting->setText(tr("ジョイパッドの自動設定"));
    CloseButton->setEnabled(true);
    InitializeButton->setEnabled(true);
    SaveButton->setEnabled(true);
    UpdateLivePad();  // the page shows the pad live again
}

void TForm1::CancelCapture() {
    // What was captured so far is dropped; the lists stay as they are.
    EndCapture(kCancelled);
}

void TForm1::AutoSettingClick(TObject*) {
    if (Timer1->Enabled()) {
        CancelCapture();
        return;
    }

    // Both snapshots start released, so a button already held counts as a
    // new press at the first tick.
    PadBefore = JoyButtonState{};
    PadNow = JoyButtonState{};
    AssignedButtons.fill(0);
    AssignStep = 0;
    Timer1->SetEnabled(true);  // first tick one interval from now
    // The pane is not emptied: the prompt follows the page's report.
    AppendMessage(Prompt(0, false));
    AutoSetting->setText(tr("自動設定のキャンセル"));
    CloseButton->setEnabled(false);
    InitializeButton->setEnabled(false);
    SaveButton->setEnabled(false);
    UpdateLivePad();  // the capture's prompts say what to press now
}

void TForm1::Timer1Timer(TObject*) {
    // A message box or the About box runs its own event loop, in which the
    // timer would go on ticking; the capture waits until it has closed, so
    // that a tick never runs inside another handler.
    if (QApplication::activeModalWidget() != nullptr) return;

    if (AssignStep >= kFunctionCount) {
        EndCapture(kDone);
        return;
    }
    if (JoypadCount <= 0) return;

    PadBefore = PadNow;
    Input.KeepPreviousKeys();
    Input.Update();
    Input.GetJoyButton(PadNow, 0);

    const std::int32_t pressed =
        sorvane::ui::FirstNewPress(PadBefore, PadNow, Input.GetButtonCount(0));
    if (pressed < 0) return;

    const auto taken = AssignedButtons.begin();
    if (std::find(taken, taken + AssignStep, pressed) != taken + AssignStep) {
        AppendMessage(tr("※※ボタンが重複しています。\n再度設定して下さい。※※"));
        AppendMessage(Prompt(AssignStep, true));
        return;
    }

    AssignedButtons[static_cast<std::size_t>(AssignStep)] = pressed;
    ++AssignStep;
    if (AssignStep < kFunctionCount) {
        AppendMessage(Prompt(AssignStep, true));
        return;
    }

    EndCapture(kDone);
    // In function order (Screenshot before Pause), not in the file's key order.
    for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f)
        (this->*kJoypadFunctions[f].list)->SetItemIndex(AssignedButtons[f]);
    // The program's selection runs no change handler; the captured buttons
    // are still an edit the user would not want to lose on closing.
    Modified = true;
}
