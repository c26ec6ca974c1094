// The window's side of the settings file, shared with the game and maybe a
// second copy of this tool: the document (document/SettingsDocument.h) loads,
// merges, saves and watches; the window asks the user's questions, shows what
// was loaded and tells the document what its controls show.
#include <cstring>
#include <string_view>

#include "platform/vcl/MessageBox.h"
#include "ui/JoypadFunctions.h"
#include "ui/ModalBox.h"
#include "ui/SettingControls.h"
#include "ui/StoreMessage.h"
#include "ui/Unit1.h"

using sorvane::settings::FileSnapshot;
using sorvane::ui::kJoypadFunctions;

void TForm1::TakeSettingsFile(const FileSnapshot& file) { ShowLoad(Document.Load(file)); }

void TForm1::ShowLoad(const SettingsLoad& load) {
    // A missing file is the normal first start; one that exists and was not
    // read whole is said at once.
    if (load.file != SettingsFileRead::kCutShort) return;
    std::string_view message(load.message.data(),
                             strnlen(load.message.data(), load.message.size()));
    // A rejected line is quoted with its line break, which would leave an
    // empty line in the pane.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.remove_suffix(1);
    AppendMessage(sorvane::ui::StoreMessage(message));
}

std::int32_t TForm1::ValueToSave(const GameSettingField& row) {
    if (row.kind != SettingKind::kButton)
        return sorvane::ui::ValueInControl(*this, row, Settings.*row.field);
    // Without a usable joypad the lists are disabled and not read: the stored
    // assignments pass through unchanged.
    if (JoypadCount <= 0) return Settings.*row.field;
    for (std::size_t i = 0; i < kJoypadFunctions.size(); ++i) {
        if (kJoypadFunctions[i].field == row.field) return ButtonToSave(i);
    }
    return Settings.*row.field;
}

GameSettings TForm1::SettingsToSave() {
    GameSettings values;
    for (const GameSettingField& row : kGameSettingFields) values.*row.field = ValueToSave(row);
    return values;
}

void TForm1::RememberShownSettings() { Document.SetShown(SettingsToSave()); }

TForm1::FileWrite TForm1::WriteSettingsFile() {
    const FileWrite written = Document.Save(SettingsToSave(), [this] {
        // What stands beyond the point where reading stops is in no control.
        return MessageBox(tr("設定ファイル[Sorvane.inf]を最後まで読み込めませんでした。\n"
                             "保存すると、読み込めなかった設定は失われます。\n"
                             "このまま保存しますか？"),
                          Caption(), MB_ICONWARNING | MB_YESNO) == IDYES;
    });
    if (written == FileWrite::kMerged) {
        // The controls show what was written (the other program's counter).
        ShowSettings();
    }
    if (written == FileWrite::kWritten || written == FileWrite::kMerged) RememberShownSettings();
    return written;
}

void TForm1::WatchSettingsFile() {
    // The user's unsaved changes stay as they are (a save merges), and
    // nothing changes under a capture or an open box.
    if (Modified || Capture.Running() || sorvane::ui::BoxOpen()) return;
    const auto load = Document.TakeOthersChange();
    if (!load) return;
    ShowLoad(*load);
    ShowSettings();
    Modified = false;
    RememberShownSettings();
}
