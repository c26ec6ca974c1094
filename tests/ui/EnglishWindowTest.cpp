// The window for a player whose desktop is not Japanese (this suite's main
// sets LANG=en_US.UTF-8 before the application starts): no Japanese anywhere
// the player looks, the key texts exactly, and every text within its room.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/MessageBox.h"
#include "platform/vcl/SelectDirectory.h"
#include "platform/vcl/TRadioGroup.h"
#include "settings/GameSettings.h"
#include "tests/ui/SettingRowPrinter.h"
#include "tests/ui/WindowFixture.h"
#include "tests/ui/WindowTexts.h"
#include "ui/GameFolder.h"
#include "ui/SettingControls.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace sorvane::ui::test {
namespace {

class EnglishWindowTest : public WindowTest {
protected:
    /// Fails for every text of `window` that holds Japanese.
    static void ExpectNoJapanese(QWidget* window) {
        for (const ShownText& shown : VisibleTexts(window)) {
            EXPECT_FALSE(HasJapanese(shown.text))
                << shown.control << " " << shown.kind << ": " << U8(shown.text);
        }
    }
    static void ExpectNothingCutOff(QWidget* window) {
        for (const std::string& problem : CutOffTexts(window)) ADD_FAILURE() << problem;
    }
};

TEST_F(EnglishWindowTest, NoJapaneseOnAnyPageInTheAboutBoxOrThePane) {
    AttachPads({8});
    StartWindow();
    ExpectNoJapanese(Form1);
    ExpectNoJapanese(BuildAboutDialog());
    ClickItem(Form1->ControlSettingGroup, 1);  // the pinpoint captions
    ExpectNoJapanese(Form1);
    for (const std::string& line : PaneLines())
        EXPECT_FALSE(HasJapanese(QString::fromStdString(line))) << line;
}

TEST_F(EnglishWindowTest, EveryTextFitsItsRoom) {
    AttachPads({16});
    StartWindow();
    for (const std::string& problem : CutOffTextsInEveryState()) ADD_FAILURE() << problem;
}

// Every setting row's control has its English: a row added with its
// control but without its translation fails here under its key.
class EnglishRowTest : public EnglishWindowTest,
                       public ::testing::WithParamInterface<GameSettingField> {};

TEST_P(EnglishRowTest, ControlSpeaksEnglish) {
    const GameSettingField& row = GetParam();
    AttachPads({8});
    StartWindow();
    QWidget* control = ControlOf(*Form1, row);
    ASSERT_NE(control, nullptr) << row.key;
    QStringList texts;
    if (auto* group = qobject_cast<TRadioGroup*>(control))
        texts << group->title() << group->items();
    // A button list is captioned by the box around it.
    if (auto* box = qobject_cast<QGroupBox*>(control->parentWidget());
        box != nullptr && row.kind == SettingKind::kButton)
        texts << box->title();
    if (row.kind == SettingKind::kCounter) {
        const auto* reset = Form1->findChild<QAbstractButton*>(QString::fromLatin1(row.control) +
                                                               QStringLiteral("Reset"));
        ASSERT_NE(reset, nullptr) << row.key;
        texts << reset->text();
    }
    for (const QString& text : texts)
        EXPECT_FALSE(HasJapanese(text)) << row.key << ": " << U8(text);
}

INSTANTIATE_TEST_SUITE_P(Rows, EnglishRowTest, ::testing::ValuesIn(kGameSettingFields),
                         [](const auto& testInfo) { return std::string(testInfo.param.key); });

// The lists name a game controller's buttons: in English too, and the
// longest names fit.
class EnglishControllerTextTest
    : public EnglishWindowTest,
      public ::testing::WithParamInterface<const std::vector<std::string>*> {};

TEST_P(EnglishControllerTextTest, EntriesNameTheButtonsAndFit) {
    AttachController(*GetParam());
    StartWindow();
    ASSERT_EQ(Form1->ShotButtonBox->count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(U8(Form1->ShotButtonBox->itemText(i)),
                  "Button " + std::to_string(i + 1) + " (" + (*GetParam())[i] + ")");
    for (const std::string& problem : CutOffTextsInEveryState()) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Controllers, EnglishControllerTextTest,
                         ::testing::Values(&kXInputLabels, &kPlayStation3Labels,
                                           &kPlayStation4Labels, &kPlayStation5Labels));

struct KeyText {
    const char* name;
    std::function<QString()> shown;
    const char* expected;
};
void PrintTo(const KeyText& c, std::ostream* os) { *os << c.name; }

class EnglishKeyTextTest : public EnglishWindowTest,
                           public ::testing::WithParamInterface<KeyText> {};

TEST_P(EnglishKeyTextTest, ReadsExactly) {
    AttachPads({8});
    StartWindow();
    EXPECT_EQ(U8(GetParam().shown()), GetParam().expected);
}

QString Tab(int index) { return Form1->PageControl1->tabText(index); }

INSTANTIATE_TEST_SUITE_P(
    Window, EnglishKeyTextTest,
    ::testing::Values(
        KeyText{"Caption", [] { return Form1->windowTitle(); }, "[Sorvane]Configuration tool"},
        KeyText{"Save", [] { return Form1->SaveButton->text(); }, "Save settings"},
        KeyText{"Defaults", [] { return Form1->InitializeButton->text(); }, "Defaults"},
        KeyText{"Quit", [] { return Form1->CloseButton->text(); }, "Quit"},
        KeyText{"DisplayTab", [] { return Tab(0); }, "Display"},
        KeyText{"ControlsTab", [] { return Tab(1); }, "Controls"},
        KeyText{"SoundTab", [] { return Tab(2); }, "Sound"},
        KeyText{"OtherTab", [] { return Tab(3); }, "Other"},
        KeyText{"ScreenMode", [] { return Form1->WindowSetting->title(); }, "Screen mode"},
        KeyText{"FullScreen", [] { return Form1->WindowSetting->Button(1)->text(); },
                "Full screen"},
        KeyText{"FrameSkip30", [] { return Form1->FrameSkipSetting->Button(1)->text(); },
                "30 fps (skip 1 frame)"},
        KeyText{"ScreenshotPng", [] { return Form1->ScreenShotSwitch->Button(2)->text(); },
                "On (save as PNG)"},
        KeyText{"ControlStyle", [] { return Form1->ControlSettingGroup->title(); },
                "Control style"},
        KeyText{"ShotBox", [] { return Form1->ShotSettingBox->title(); }, "Shot/Confirm"},
        KeyText{"ChangeBox", [] { return Form1->ChangeSettingBox->title(); }, "Change forward"},
        KeyText{"FirstEntry", [] { return Form1->ShotButtonBox->itemText(0); }, "Button 1"},
        KeyText{"LastEntry", [] { return Form1->PauseButtonBox->itemText(7); }, "Button 8"},
        KeyText{"AutoSetting", [] { return Form1->AutoSetting->text(); }, "Assign by pressing"},
        KeyText{"Voices", [] { return Form1->TalkVoiceSetting->Button(2)->text(); },
                "Text with voices"},
        KeyText{"Startup", [] { return Form1->StartupDialogSetting->title(); },
                "Open this tool with the game"},
        KeyText{"Pane", [] { return Form1->GroupBox1->title(); }, "Messages"},
        KeyText{"FpsHint", [] { return Form1->FPSViewSetting->toolTip(); },
                "Shows how many times a second the screen is drawn."},
        KeyText{"AboutGroup", [] { return BuildAboutDialog()->GroupBox1->title(); }, "About"},
        KeyText{"AboutClose", [] { return BuildAboutDialog()->Button1->text(); }, "Close"}),
    [](const ::testing::TestParamInfo<KeyText>& test_param) { return test_param.param.name; });

// What the pane says, in order, after a few steps of the user.
struct PaneCase {
    const char* name;
    std::vector<unsigned> pads;
    std::function<void()> act;
    std::vector<std::string> lines;
};
void PrintTo(const PaneCase& c, std::ostream* os) { *os << c.name; }

class EnglishPaneTest : public EnglishWindowTest, public ::testing::WithParamInterface<PaneCase> {};

TEST_P(EnglishPaneTest, SaysItInEnglish) {
    const PaneCase& c = GetParam();
    AttachPads(c.pads);
    StartWindow();
    c.act();
    EXPECT_EQ(PaneLines(), c.lines);
}

void ShowJoypadPage() { Form1->PageControl1->SetActivePage(Form1->JoyPadSheet); }

INSTANTIATE_TEST_SUITE_P(
    Lines, EnglishPaneTest,
    ::testing::Values(
        PaneCase{"NoJoypad", {}, [] {}, {"No joypad found."}},
        PaneCase{"SmallJoypad",
                 {3},
                 [] {},
                 {"This joypad has fewer than 4 buttons.\nThe game cannot be played properly "
                  "with it."}},
        PaneCase{"JoypadPage", {8, 12}, ShowJoypadPage, {"Joypads connected: 2", "  Buttons: 8"}},
        PaneCase{"Saved", {8}, [] { Click(Form1->SaveButton); }, {"Settings saved."}},
        PaneCase{"Prompt",
                 {8},
                 [] {
                     ShowJoypadPage();
                     Click(Form1->AutoSetting);
                     Form1->Timer1->SetInterval(3'600'000);
                 },
                 {"Joypads connected: 1", "  Buttons: 8", "Press the button for [Shot/Confirm]."}},
        PaneCase{"Cancelled",
                 {8},
                 [] {
                     ShowJoypadPage();
                     Click(Form1->AutoSetting);
                     Click(Form1->AutoSetting);
                 },
                 {"Joypads connected: 1", "  Buttons: 8", "Press the button for [Shot/Confirm].",
                  "Button assignment cancelled."}}),
    [](const ::testing::TestParamInfo<PaneCase>& test_param) { return test_param.param.name; });

TEST_F(EnglishWindowTest, StoreMessagesAreTranslatedByNumber) {
    std::ofstream("Sorvane.inf", std::ios::binary) << "WINDOW=1\r\n \r\nMUSICVOLUME=50\r\n";
    StartWindow();
    EXPECT_EQ(PaneLines(),
              (std::vector<std::string>{"Cannot understand the file \"Sorvane.inf\", line 2:  ",
                                        "No joypad found."}));
    Answer({IDYES});
    {
        FileSizeLimit limit;
        Click(Form1->SaveButton);
    }
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text,
              "The settings file Sorvane.inf could not be read to the end.\nSaving loses the "
              "settings that could not be read.\nSave anyway?");
    EXPECT_EQ(PaneLines(), std::vector<std::string>{"Cannot write the file \"Sorvane.inf\"."});
}

TEST_F(EnglishWindowTest, QuestionsAndTheirButtons) {
    AttachPads({8});
    StartWindow();
    ChooseEntry(Form1->BombButtonBox, 0);  // two functions on button 1
    Answer({IDNO});
    Click(Form1->SaveButton);
    Answer({IDCANCEL});
    Form1->close();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, "Two functions are on the same joypad button.\nSave anyway?");
    EXPECT_EQ(Boxes()[1].text, "The settings have not been saved.\nSave them before quitting?");
    EXPECT_EQ(Boxes()[1].caption, "[Sorvane]Configuration tool");

    // The real box, answered by a click on its Cancel button.
    const MessageBoxHook hook = SetMessageBoxHook(nullptr);
    std::vector<std::string> buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        for (QAbstractButton* button : box->buttons()) buttons.push_back(U8(button->text()));
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(MessageBox(QStringLiteral("?"), Form1->Caption(), MB_ICONWARNING | MB_YESNOCANCEL),
              IDCANCEL);
    SetMessageBoxHook(hook);
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::string>{"&No", "&Yes", "Cancel"}));
}

TEST_F(EnglishWindowTest, HeldButtonsNamedInTheGroupCaption) {
    AttachPads({8});
    StartWindow();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, 60000));
    Form1->PageControl1->SetActivePage(Form1->JoyPadSheet);
    fake.Pad(0).SetButton(2, true);
    fake.Pad(0).SetButton(6, true);
    Form1->LivePadTimerTimer(Form1->LivePadTimer);
    EXPECT_EQ(U8(Form1->LivePadCaption()), "Button functions (Button 3, Button 7)");
    ExpectNothingCutOff(Form1);
    fake.Pad(0).Reset();
    Form1->LivePadTimerTimer(Form1->LivePadTimer);
    EXPECT_EQ(U8(Form1->LivePadCaption()), "Button functions");
}

// A game controller's held buttons carry their printed names, and the
// longest caption two held buttons make still fits.
TEST_F(EnglishWindowTest, HeldControllerButtonsNamedInTheGroupCaption) {
    AttachController(kPlayStation4Labels);
    StartWindow();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, 60000));
    Form1->PageControl1->SetActivePage(Form1->JoyPadSheet);
    fake.Pad(0).SetButton(6, true);
    fake.Pad(0).SetButton(7, true);
    Form1->LivePadTimerTimer(Form1->LivePadTimer);
    EXPECT_EQ(U8(Form1->LivePadCaption()),
              "Button functions (Button 7 (Share), Button 8 (Options))");
    ExpectNothingCutOff(Form1);
}

// The standard error box, as a failure inside an event shows it.
TEST_F(EnglishWindowTest, ErrorBoxTexts) {
    StartWindow();
    Answer({1, 1});  // OK
    QTimer::singleShot(0, [] { throw std::bad_alloc(); });
    QTimer::singleShot(0, [] { throw std::runtime_error("disk on fire"); });
    ASSERT_TRUE(RunUntil([this] { return Boxes().size() == 2; }));
    EXPECT_EQ(Boxes()[0].text, "There is not enough memory.");
    EXPECT_EQ(Boxes()[1].text, "An unexpected error occurred.\ndisk on fire");
}

TEST_F(EnglishWindowTest, ChooserTitle) {
    QString caption;
    SetSelectDirectoryHook([&](const QString& title, const QString&) {
        caption = title;
        return std::optional<QString>();
    });
    EXPECT_FALSE(ChooseGameFolder(QStringLiteral(".")).has_value());
    SetSelectDirectoryHook(nullptr);
    EXPECT_EQ(U8(caption), "Choose the Sorvane game folder");
}

}  // namespace
}  // namespace sorvane::ui::test
