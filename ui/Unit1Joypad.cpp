// The main window's joypad logic: detection at start-up, filling the six
// function lists from the first joypad's buttons, and the duplicate check.
//
// A first joypad read as a game controller has the names printed on its
// buttons beside the numbers ("ボタン1 (A)"), so that a player finds the
// button the game means; the numbers stay the game's, and the file, the log
// and the pane keep plain numbers.
#include <QDir>
#include <QString>

#include "platform/dinput/DirectInput8Create.h"
#include "ui/HInstance.h"
#include "ui/JoypadFunctions.h"
#include "ui/PadRuntimeText.h"
#include "ui/Unit1.h"

using sorvane::ui::kJoypadFunctions;

void TForm1::DetectJoypads() {
    // The result is not examined: whatever went wrong shows as no joypad.
    Input.Initialize(sorvane::ui::HInstance(), Handle());
    JoypadCount = static_cast<std::int32_t>(Input.GetJoystickCount());
    if (JoypadCount == 0) {
        AppendMessage(tr("ジョイパッドを検出できませんでした。"));
    } else if (!sorvane::ui::UsableJoypad(Input.GetButtonCount(0))) {
        RefuseSmallJoypad();
    }
    ReportPadRuntime();
}

void TForm1::ReportPadRuntime() {
#ifndef _WIN32
    PadRuntimeReport report;
    if (!DInputPadRuntime(report)) return;
    if (Input.GetJoystickCount() == 0 && report.hidden.empty()) return;
    AppendMessage(sorvane::ui::RuntimeLine(report, QDir::homePath()));
    for (const QString& line : sorvane::ui::HiddenPadLines(report)) AppendMessage(line);
#endif
}

void TForm1::RefuseSmallJoypad() {
    AppendMessage(tr("４ボタン未満のジョイパッドを検出しました。\n正常なプレイは望めません。"));
    JoypadCount = 0;
}

void TForm1::ShowJoypadSettings() {
    if (JoypadCount <= 0) {
        for (const auto& function : kJoypadFunctions) (this->*function.list)->setEnabled(false);
        return;
    }
    for (const auto& function : kJoypadFunctions) (this->*function.list)->clear();
    const std::int32_t buttons = sorvane::ui::ListedButtons(Input.GetButtonCount(0));
    for (std::int32_t i = 0; i < buttons; ++i) {
        const QString text = ButtonText(i);
        for (const auto& function : kJoypadFunctions) (this->*function.list)->addItem(text);
    }
    // A stored button the joypad does not have leaves its list without
    // selection (also when adding the first entry selected it).
    for (const auto& function : kJoypadFunctions) {
        const std::int32_t button = Settings.*function.field;
        (this->*function.list)->SetItemIndex(button >= 0 && button < buttons ? button : -1);
    }
}

QString TForm1::ButtonText(std::int32_t button) {
    const char* label =
        button >= 0 ? Input.GetButtonLabel(0, static_cast<std::uint32_t>(button)) : nullptr;
    // %1: the button counted from 1; %2: the name printed on it.
    if (label != nullptr) return tr("ボタン%1 (%2)").arg(button + 1).arg(QString::fromUtf8(label));
    return tr("ボタン%1").arg(button + 1);
}

std::int32_t TForm1::ButtonToSave(std::size_t function) {
    // A list shows no selection when its stored button lies beyond the pad's
    // buttons; the stored button is kept then rather than lost as -1.
    const auto& entry = kJoypadFunctions[function];
    const int selected = (this->*entry.list)->ItemIndex();
    return selected >= 0 ? selected : Settings.*entry.field;
}

bool TForm1::HasDuplicateButtons() {
    if (JoypadCount < 1) return false;
    // The values the save will write: two lists without a selection clash
    // only when their stored buttons do.
    for (std::size_t a = 0; a < kJoypadFunctions.size(); ++a) {
        for (std::size_t b = a + 1; b < kJoypadFunctions.size(); ++b) {
            if (ButtonToSave(a) == ButtonToSave(b)) return true;
        }
    }
    return false;
}
