// When the window counts the settings as changed: every edit the user makes
// on a control, the reset and the counter reset set the flag; start-up and a
// successful save clear it; the program's own selections do not set it, and
// neither does a click on the item already marked.
#include <QTest>
#include <functional>

#include "tests/ui/WindowFixture.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

struct EditCase {
    const char* name;
    std::function<void()> edit;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// The ways of editing each control: clicks, keys, list entries. That every
// setting row's control sets the flag, a later one too, SettingRowsTest checks
// from the rows.
class ModifiedByEditTest : public WindowTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ModifiedByEditTest, UserEditMarksTheSettingsAsChanged) {
    AttachPads({10});
    StartWindow();
    ASSERT_FALSE(Form1->Modified);
    GetParam().edit();
    EXPECT_TRUE(Form1->Modified);
}

void PressRight(QWidget* widget) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Right);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ModifiedByEditTest,
    ::testing::Values(EditCase{"FrameSkip", [] { ClickItem(Form1->FrameSkipSetting, 1); }},
                      EditCase{"AntiAlias", [] { ClickItem(Form1->AntiAliasSetting, 0); }},
                      EditCase{"ScreenShot", [] { ClickItem(Form1->ScreenShotSwitch, 2); }},
                      EditCase{"Window", [] { ClickItem(Form1->WindowSetting, 1); }},
                      EditCase{"FPSView", [] { ClickItem(Form1->FPSViewSetting, 1); }},
                      EditCase{"ViewCapsule", [] { ClickItem(Form1->ViewCapsuleCountSetting, 1); }},
                      EditCase{"Startup", [] { ClickItem(Form1->StartupDialogSetting, 1); }},
                      EditCase{"TalkVoice", [] { ClickItem(Form1->TalkVoiceSetting, 1); }},
                      EditCase{"ControlStyle", [] { ClickItem(Form1->ControlSettingGroup, 1); }},
                      EditCase{"ShotList", [] { ChooseEntry(Form1->ShotButtonBox, 7); }},
                      EditCase{"BombList", [] { ChooseEntry(Form1->BombButtonBox, 7); }},
                      EditCase{"ChangeList", [] { ChooseEntry(Form1->ChangeButtonBox, 7); }},
                      EditCase{"ReverseList", [] { ChooseEntry(Form1->ReverseButtonBox, 7); }},
                      EditCase{"ScreenShotList",
                               [] { ChooseEntry(Form1->ScreenShotButtonBox, 7); }},
                      EditCase{"PauseList", [] { ChooseEntry(Form1->PauseButtonBox, 7); }},
                      EditCase{"MusicVolume", [] { PressRight(Form1->MusicVolumeBar); }},
                      EditCase{"SEVolume", [] { PressRight(Form1->SEVolumeBar); }},
                      EditCase{"CounterReset", [] { Click(Form1->SShotCountReset); }},
                      EditCase{"ResetWithoutChange", [] { Click(Form1->InitializeButton); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WindowTest, ChangingBackDoesNotClearTheFlag) {
    StartWindow();
    ClickItem(Form1->FrameSkipSetting, 2);
    ClickItem(Form1->FrameSkipSetting, 0);
    EXPECT_TRUE(Form1->Modified);
}

TEST_F(WindowTest, ClickOnTheMarkedItemAndProgramSelectionsLeaveTheFlag) {
    AttachPads({10});
    StartWindow();
    ClickItem(Form1->FrameSkipSetting, 0);  // already marked
    ClickItem(Form1->AntiAliasSetting, 1);  // already marked (default)
    Form1->ShotButtonBox->SetItemIndex(5);  // the program's selection
    Form1->MessageWindow->Append(QStringLiteral("line"));
    EXPECT_FALSE(Form1->Modified);
}

TEST_F(WindowTest, StartUpClearsWhatShowingTheSettingsTriggered) {
    // Each of these changes a selection during start-up and so runs a click handler.
    WriteInf({{"FRAMESKIP", "1"},
              {"SCREENSHOT", "2"},
              {"ANTIALIAS", "0"},
              {"WINDOW", "1"},
              {"MUSICVOLUME", "3"},
              {"FORMTYPE", "1"}});
    StartWindow();
    EXPECT_FALSE(Form1->Modified);
}

TEST_F(WindowTest, SuccessfulSaveClearsTheFlag) {
    StartWindow();
    ClickItem(Form1->WindowSetting, 1);
    Click(Form1->SaveButton);
    EXPECT_FALSE(Form1->Modified);
}

}  // namespace
}  // namespace sorvane::ui::test
