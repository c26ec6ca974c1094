// The player's correction of the runtime the joypad numbers follow: a list
// on the joypad page, remembered per game folder. Picking an entry sets the
// joypads up again under it, as a hot-plug does, so the lists, the capture
// and the pane follow at once; nothing here writes the settings file or
// touches Modified.
#include <QCoreApplication>

#include "platform/dinput/DirectInput8Create.h"
#include "ui/GameFolder.h"
#include "ui/RuntimeChoiceStore.h"
#include "ui/Unit1.h"

namespace {

// In RuntimeChoice's order.
constexpr const char* kRuntimeChoiceTexts[kRuntimeChoices] = {
    QT_TRANSLATE_NOOP("TForm1", "番号: 自動判定"),
    QT_TRANSLATE_NOOP("TForm1", "番号: Wine 9.0 以前"),
    QT_TRANSLATE_NOOP("TForm1", "番号: Wine 9.1〜10.8"),
    QT_TRANSLATE_NOOP("TForm1", "番号: Wine 10.9 以降"),
    QT_TRANSLATE_NOOP("TForm1", "番号: Proton・Steam Input"),
    QT_TRANSLATE_NOOP("TForm1", "番号: Proton のみ"),
};

}  // namespace

void TForm1::LoadRuntimeChoice() {
    RuntimeChoiceBox->clear();
    for (const char* text : kRuntimeChoiceTexts) RuntimeChoiceBox->addItem(tr(text));
    const RuntimeChoice choice = sorvane::ui::RememberedRuntimeChoice(sorvane::ui::CurrentFolder());
    RuntimeChoiceBox->SetItemIndex(static_cast<int>(choice));
#ifndef _WIN32
    DInputSetRuntimeChoice(choice);
#endif
}

void TForm1::RuntimeChoiceBoxChange(TObject*) {
    const int index = RuntimeChoiceBox->ItemIndex();
    if (index < 0 || index >= kRuntimeChoices) return;
    const auto choice = static_cast<RuntimeChoice>(index);
    sorvane::ui::RememberRuntimeChoice(sorvane::ui::CurrentFolder(), choice);
#ifndef _WIN32
    DInputSetRuntimeChoice(choice);
#endif
    SetUpJoypadsAgain(0);
}
