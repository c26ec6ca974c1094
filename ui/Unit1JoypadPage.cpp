// The joypad page's own reactions: the function boxes' captions for the chosen
// control style, and the report of the attached joypads whenever the page is
// shown (and when the joypads change while it shows).
#include <QString>

#include "ui/JoypadFunctions.h"
#include "ui/Unit1.h"

using sorvane::ui::kJoypadFunctions;

void TForm1::ControlSettingGroupClick(TObject*) {
    // Runs for the program's selections too (ShowSettings), so it touches
    // nothing but the captions. No item marked: the captions stay as they are.
    const int style = ControlSettingGroup->ItemIndex();
    if (style != 0 && style != 1) return;
    for (const auto& function : kJoypadFunctions) {
        const char* caption = style == 0 ? function.captionRolling : function.captionPinpoint;
        (this->*function.box)->setTitle(tr(caption));
    }
}

void TForm1::JoyPadSheetShow(TObject*) {
    // The pane is shared with the rest of the window; the page's report
    // replaces whatever it held.
    MessageWindow->Clear();
    ReportJoypads();
}

void TForm1::ReportJoypads() {
    if (JoypadCount <= 0) {
        AppendMessage(tr("ジョイパッドを検出できませんでした。"));
        AutoSetting->setEnabled(false);
        // Why a pad that is plugged in is none to the game.
        ReportPadRuntime();
        return;
    }

    // Every joypad taken over counts here, not only the usable first one.
    // The counts are right-aligned in two places, as "%2d" would.
    AppendMessage(
        tr("接続されているジョイパッド数->%1").arg(static_cast<int>(Input.GetJoystickCount()), 2));

    const std::int32_t buttons = Input.GetButtonCount(0);
    if (!sorvane::ui::UsableJoypad(buttons)) {
        // Start-up already lowers the count for such a pad; this catches a
        // first joypad whose buttons can no longer be read.
        RefuseSmallJoypad();
        AutoSetting->setEnabled(false);
        return;
    }
    // Begins with an ideographic space.
    AppendMessage(tr("　ボタン数:%1").arg(static_cast<int>(buttons), 2));
    // On this page above all, the numbers' runtime is worth a line.
    ReportPadRuntime();
}
