// The main window's joypad logic: detection at start-up, filling the six
// function lists from the first joypad's buttons, and the duplicate check.
#include <QString>

#include "ui/HInstance.h"
#include "ui/JoypadFunctions.h"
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
    const std::int32_t buttons = Input.GetButtonCount(0);
    for (std::int32_t i = 0; i < buttons; ++i) {
        const QString text = tr("ボタン%1").arg(i + 1);
        for (const auto& function : kJoypadFunctions) (this->*function.list)->addItem(text);
    }
    // A stored button the joypad does not have leaves its list without
    // selection (also when adding the first entry selected it).
    for (const auto& function : kJoypadFunctions) {
        const std::int32_t button = Settings.*function.field;
        (this->*function.list)->SetItemIndex(button >= 0 && button < buttons ? button : -1);
    }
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
