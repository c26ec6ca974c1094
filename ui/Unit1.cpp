// The main window: construction, start-up, showing the settings, saving,
// resetting, closing, the volume labels and the counter reset.
#include "ui/Unit1.h"

#include <QPalette>
#include <cstring>
#include <string>

#include "platform/codepage/Codepage.h"
#include "platform/vcl/EventBinder.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/PictureFile.h"
#include "platform/vcl/TPageControl.h"
#include "ui/FormFont.h"
#include "ui/SettingControls.h"
#include "ui/StoreMessage.h"
#include "ui/Unit2.h"

TForm1* Form1 = nullptr;

namespace {

// What a window looks like with the button-face colour behind a text field.
void UseButtonFaceBackground(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    widget->setPalette(palette);
}

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TForm1Controls::TForm1Controls() {
    setFont(sorvane::ui::FormFont());
    setupUi(this);

    // What the description cannot say: a fixed client area with only the
    // system menu and the close box, the position on screen, the icon and
    // the few controls with a font or colour of their own.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(388, 499);
    move(178, 100);
    QIcon icon;
    for (const char* file : {":/images/icon16.png", ":/images/icon32.png", ":/images/icon48.png"})
        icon.addPixmap(LoadPicture(QString::fromLatin1(file)));
    setWindowIcon(icon);

    const QFont volumeFont = sorvane::ui::FormFont(16, true);
    MusicVolumeText->setFont(volumeFont);
    SEVolumeText->setFont(volumeFont);
    UseButtonFaceBackground(SShotCount);

    // The debug page stays in the window but has no tab, so nothing selects it.
    PageControl1->SetTabVisible(DebugSheet, false);
    PageControl1->SetActivePage(EnvSheet);

    Timer1 = new TTimer(this);
    Timer1->SetInterval(50);
    Timer1->SetEnabled(false);
}

TForm1::TForm1() {
    BindHandlers();
    // Like every other handler: an exception escaping it is shown in the error
    // box and the window is still built.
    Guarded(TNotifyEvent([this](TObject* s) { FormCreate(s); }), this);
    WatchJoypads();
    WatchLivePad();
}

TForm1::~TForm1() {
    // The timers' handlers reach members that are about to go.
    Timer1->SetEnabled(false);
    JoypadWatchTimer->SetEnabled(false);
    LivePadTimer->SetEnabled(false);
    // Hiding the window and dropping its pages while the controls go must
    // not reach this window's handlers any more.
    delete livePadWatch;
}

void TForm1::BindHandlers() {
    const EventBinder Bind(this);
    Bind(this, &TForm1::FormCloseQuery);
    Bind(this, &TForm1::FormMouseMove);
    Bind(Image1, &TForm1::FormMouseMove);
    Bind(EnvSheet, &TForm1::FormMouseMove);
    Bind(Image1, &TForm1::Image1Click);
    Bind(SaveButton, &TForm1::SaveButtonClick);
    Bind(InitializeButton, &TForm1::InitializeButtonClick);
    Bind(CloseButton, &TForm1::CloseButtonClick);
    Bind(ControlSettingGroup, &TForm1::ControlSettingGroupClick);
    Bind(JoyPadSheet, &TForm1::JoyPadSheetShow);
    Bind(AutoSetting, &TForm1::AutoSettingClick);
    Bind(RuntimeChoiceBox, &TForm1::RuntimeChoiceBoxChange);
    Bind(Timer1, &TForm1::Timer1Timer);
    Bind(MusicVolumeBar, &TForm1::MusicVolumeBarChange);
    Bind(SEVolumeBar, &TForm1::SEVolumeBarChange);
    Bind(SShotCountReset, &TForm1::SShotCountResetClick);
    // Every edit the user can make to a setting marks the settings as changed
    // (WindowSettingClick, after the control's own handler), so that closing
    // never drops it without asking. Changes that ShowSettings makes at
    // start-up are cleared by FormCreate afterwards, and a reset marks the
    // settings anyway. A counter is changed only by its reset button, whose
    // handler marks the change itself.
    for (const GameSettingField& row : kGameSettingFields) {
        QWidget* control = sorvane::ui::ControlOf(*this, row);
        if (auto* group = qobject_cast<TRadioGroup*>(control)) AlsoMarkModified(group);
        if (auto* bar = qobject_cast<TTrackBar*>(control)) AlsoMarkModified(bar);
        if (auto* list = qobject_cast<TComboBox*>(control)) AlsoMarkModified(list);
    }
}

template <class Control>
void TForm1::AlsoMarkModified(Control* control) {
    TNotifyEvent& event = control->*NotifyEventOf(control);
    event = [own = std::move(event), this](TObject* sender) {
        if (own) own(sender);
        WindowSettingClick(sender);
    };
}

void TForm1::FormCreate(TObject*) {
    TakeSettingsFile(sorvane::settings::ReadSnapshot(kSettingsFileName));
    LoadRuntimeChoice();
    DetectJoypads();
    ShowSettings();
    Modified = false;
    RememberShownSettings();
    SetHints();
}

void TForm1::SetHints() {
    WindowSetting->SetHint(
        tr("【　ウィンドウモード　】通常のウィンドウでゲームをプレイします。\n"
           "【フルスクリーンモード】ディスプレイ全体を占有しプレイします。"));
    FrameSkipSetting->SetHint(
        tr("描画処理を端折って、描画処理を軽くします。\n\n"
           "※グラフィック性能が低いパソコンをご使用の場合、\n"
           "【30fps】【20fps】に設定してみてください。"));
    AntiAliasSetting->SetHint(
        tr("アンチエイリアス処理(ギザギザ防止)を行うかどうかの設定です。\n\n"
           "※グラフィック性能が低いパソコンをご使用の場合、【無し】に設定してみてください。"));
    FPSViewSetting->SetHint(tr("１秒間に画面を描画した回数を表示します。"));
    RuntimeChoiceBox->setToolTip(
        tr("ボタンの番号を、ゲームを動かす Wine・Proton の見せ方に合わせます。\n"
           "自動判定がメッセージ欄に示す環境と違うときに選んでください。\n"
           "ゲームフォルダごとに記憶されます。"));
    ScreenShotSwitch->SetHint(
        tr("ゲーム画面を画像として保存する機能（スクリーンショット）を設定します。\n"
           "【有り】に設定すると、スクリーンショットボタンを押す事により\n"
           "ゲーム画面を画像として保存できる様になります。\n\n"
           "画像品質：BMP＝PNG＞JPEG\n"
           "画像サイズ：JPEG≦PNG＜＜BMP"));
    StartupDialogSetting->SetHint(
        tr("ゲーム起動時に、このコンフィグツールを必ず起動するかどうかの設定を行います。"));
    RankingSwitch->SetHint(
        tr("自動的にネットワークランキングの情報を取得・送信するかどうかの設定を行います。"));
}

void TForm1::ShowSettings() {
    // In the order the record is read; the lists need the joypad's buttons
    // and are filled all at once, last.
    for (const GameSettingField& row : kSettingsReadOrder) {
        if (row.kind != SettingKind::kButton)
            sorvane::ui::PutIntoControl(*this, row, Settings.*row.field);
    }
    ShowJoypadSettings();
    // A bar's label follows its changes; one that kept its position (0 at
    // start) still shows its number.
    MusicVolumeBarChange(MusicVolumeBar);
    SEVolumeBarChange(SEVolumeBar);
}

void TForm1::SaveButtonClick(TObject*) { SaveSettings(); }

bool TForm1::SaveSettings() {
    if (HasDuplicateButtons()) {
        const int answer =
            MessageBox(tr("ジョイパッドのボタン設定が重複しています。\nこのまま保存しますか？"),
                       Caption(), MB_ICONWARNING | MB_YESNO);
        if (answer != IDYES) return false;
    }

    const FileWrite written = WriteSettingsFile();
    if (written == FileWrite::kDeclined) return false;
    if (written != FileWrite::kFailed) {
        Modified = false;
        MessageWindow->Clear();
        AppendMessage(tr("設定をファイルに保存しました。"));
        if (written == FileWrite::kMerged) {
            AppendMessage(
                tr("ファイル[Sorvane.inf]は他のプログラムによって変更されていました。"
                   "変更していない設定はファイルの値を残しました。"));
        }
        return true;
    }

    // The store names the file and what went wrong; a failure must never pass
    // for a save, so the pane says so and Modified stays set.
    const std::string_view stored(Inf.LastMessage,
                                  strnlen(Inf.LastMessage, sizeof Inf.LastMessage));
    MessageWindow->Clear();
    if (stored.empty()) {
        AppendMessage(sorvane::ui::StoreMessage(sorvane::settings::InfMessage::kCannotWrite,
                                                QString::fromLatin1(kSettingsFileName)));
    } else {
        AppendMessage(sorvane::ui::StoreMessage(stored));
    }
    return false;
}

void TForm1::InitializeButtonClick(TObject*) {
    ResetGameSettings(Settings);
    ShowSettings();
    Modified = true;
}

void TForm1::CloseButtonClick(TObject*) { Close(); }

void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
    if (!Modified) return;
    const int answer = MessageBox(tr("設定が保存されていません。\n設定を保存して、終了しますか？"),
                                  Caption(), MB_ICONWARNING | MB_YESNOCANCEL);
    if (answer == IDYES) {
        // Only settings that reached the file may close the window: after No
        // to one of the save's questions or a failed write it stays open,
        // with the pane as the save left it.
        if (!SaveSettings()) CanClose = false;
    } else if (answer == IDNO) {
        // Close without saving.
    } else {
        CanClose = false;
    }
}

void TForm1::WindowSettingClick(TObject*) { Modified = true; }

void TForm1::MusicVolumeBarChange(TObject*) {
    MusicVolumeText->setText(QString::number(MusicVolumeBar->Position()));
}

void TForm1::SEVolumeBarChange(TObject*) {
    SEVolumeText->setText(QString::number(SEVolumeBar->Position()));
}

void TForm1::SShotCountResetClick(TObject*) {
    SShotCount->setText(QStringLiteral("0"));
    Modified = true;
}

void TForm1::FormMouseMove(TObject*, TShiftState Shift, int, int) {
    AltAboutPicture = Shift.Contains(ssFlag::ssShift) && Shift.Contains(ssFlag::ssCtrl);
}

void TForm1::Image1Click(TObject*) {
    TAboutDialog* about = BuildAboutDialog();
    if (about == nullptr) return;
    about->SetAlternativePicture(AltAboutPicture);
    about->ShowModal();
}

void TForm1::AppendMessage(std::string_view utf8) { MessageWindow->Append(Utf8(utf8)); }

void TForm1::AppendMessage(const QString& line) { MessageWindow->Append(line); }
