// The settings file is shared with the game, which writes the screenshot
// counter and keys of its own into it, and maybe with a second copy of this
// tool. A save therefore never rolls back what another program wrote: it
// writes what it would have written had the window read the file right then
// and the user made the same changes. And a window without unsaved changes
// shows what another program writes, within a second.
//
// The window keeps the file's bytes as it last read or wrote them, and what
// its controls showed right after (SettingsMerge). The user's changes are the
// settings whose control now holds another value. At a save, after the
// questions, the file is read again: the same bytes (or no file) are written
// over as always; other bytes are loaded fresh, the user's changes are put
// on top, and that store is saved, so the other program's keys, their order
// and sections stay. Right before the rename the file is read once more, and
// a change there starts the merge again, a few times at most. Without a lock
// this is as close as a save can get.
#include <QApplication>
#include <memory>
#include <string>
#include <string_view>

#include "platform/codepage/Codepage.h"
#include "platform/vcl/MessageBox.h"
#include "settings/InfWriter.h"
#include "settings/ReplaceCheck.h"
#include "ui/JoypadFunctions.h"
#include "ui/SettingControls.h"
#include "ui/StoreMessage.h"
#include "ui/Unit1.h"

using sorvane::settings::FileSnapshot;
using sorvane::settings::ReadSnapshot;
using sorvane::ui::kJoypadFunctions;

namespace {

// Merges and replacements a save attempts while the file keeps changing
// under it; the last one replaces the file without looking again.
constexpr int kSaveAttempts = 8;

// Right before the rename: is the file still what the save was built on?
class FileUnchanged final : public sorvane::settings::ReplaceCheck {
public:
    FileUnchanged(const FileSnapshot& basis, bool looks) : basis_(basis), looks_(looks) {}
    bool MayReplace() override {
        if (!looks_) return true;
        found = ReadSnapshot(kSettingsFileName);
        changed = !(found == basis_);
        return !changed;
    }

    bool changed = false;
    FileSnapshot found;  // the file as the check read it

private:
    const FileSnapshot& basis_;
    bool looks_;
};

}  // namespace

void TForm1::TakeSettingsFile(const FileSnapshot& file) {
    const SettingsLoad load = LoadGameSettings(file, Inf, Settings);
    fileMerge.SetBase(file);
    lastStamp = {};
    // A missing file is the normal first start; one that exists and was not
    // read whole is said at once, and a save asks before replacing it.
    AskBeforeReplacingFile = load.file == SettingsFileRead::kCutShort;
    if (!AskBeforeReplacingFile) return;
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

void TForm1::RememberShownSettings() { fileMerge.SetShown(SettingsToSave()); }

bool TForm1::CutShort(const FileSnapshot& now) {
    switch (now.state) {
        case FileSnapshot::State::kAbsent:
            return false;  // nothing there that could be lost
        case FileSnapshot::State::kCannotOpen:
        case FileSnapshot::State::kReadError:
        case FileSnapshot::State::kTooLarge:
            return true;
        case FileSnapshot::State::kRead:
            break;
    }
    if (now == fileMerge.Base()) return AskBeforeReplacingFile;
    // Parsed on the side: the window's store stays as it was if the user
    // keeps the file.
    auto scratch = std::make_unique<COrunInf>();
    scratch->LastMessage[0] = '\0';
    sorvane::settings::LoadSnapshot(*scratch, now, kSettingsFileName);
    return scratch->LastMessage[0] != '\0';
}

bool TForm1::AgreeToReplace(FileSnapshot& now) {
    // What stands beyond the point where reading stops is in no control;
    // replacing the file loses it, so the user decides, for the file as it
    // is when the save writes.
    const FileSnapshot* agreed = nullptr;
    FileSnapshot agreedFile;
    while (CutShort(now) && (agreed == nullptr || !(now == *agreed))) {
        const int answer =
            MessageBox(tr("設定ファイル[Sorvane.inf]を最後まで読み込めませんでした。\n"
                          "保存すると、読み込めなかった設定は失われます。\n"
                          "このまま保存しますか？"),
                       Caption(), MB_ICONWARNING | MB_YESNO);
        if (answer != IDYES) return false;
        agreedFile = std::move(now);
        agreed = &agreedFile;
        // The box may have been open for long: what is merged is read after it.
        now = ReadSnapshot(kSettingsFileName);
    }
    return true;
}

TForm1::FileWrite TForm1::WriteSettingsFile() {
    FileSnapshot now = ReadSnapshot(kSettingsFileName);
    if (!AgreeToReplace(now)) return FileWrite::kDeclined;

    const GameSettings wanted = SettingsToSave();
    const GameSettings before = Settings;
    bool merged = false;
    bool saved = false;
    for (int attempt = 1;; ++attempt) {
        // Another program's file: its values where the user changed nothing.
        merged = fileMerge.Prepare(now, wanted, attempt > 1, Inf, Settings);
        FileUnchanged check(now, attempt < kSaveAttempts);
        saved = SaveGameSettings(Inf, Settings, &check);
        if (!check.changed) break;
        now = std::move(check.found);
        if (!AgreeToReplace(now)) {
            Settings = before;
            return FileWrite::kDeclined;
        }
    }
    if (!saved) return FileWrite::kFailed;

    fileMerge.SetBase(FileSnapshot{FileSnapshot::State::kRead, sorvane::settings::InfText(Inf)});
    lastStamp = {};
    AskBeforeReplacingFile = false;
    if (merged) {
        // The controls show what was written (the other program's counter).
        ShowSettings();
    }
    RememberShownSettings();
    return merged ? FileWrite::kMerged : FileWrite::kWritten;
}

void TForm1::WatchSettingsFile() {
    // The user's unsaved changes stay as they are (a save merges), and
    // nothing changes under a capture or an open box.
    if (Modified || Timer1->Enabled() || QApplication::activeModalWidget() != nullptr) return;
    // The bytes are read only when the file's stamp allows a change since
    // they were last found the same: an idle window costs next to nothing,
    // however large the file.
    FileSnapshot now;
    sorvane::settings::FileStamp stamp;
    if (!sorvane::settings::ReadIfChanged(kSettingsFileName, lastStamp, now, stamp)) return;
    if (now == fileMerge.Base()) {
        lastStamp = stamp;
        return;
    }
    TakeSettingsFile(now);
    lastStamp = stamp;
    ShowSettings();
    Modified = false;
    RememberShownSettings();
}
