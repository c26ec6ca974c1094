// Saving: what the file gets from the controls, the duplicate question and
// its answers, the pass-through of the button keys without a usable joypad,
// the reset, the counter reset and a save that cannot be written.
#include <QTest>
#include <functional>

#include "settings/GameSettings.h"
#include "tests/settings/SettingLines.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

const char kSaved[] = "設定をファイルに保存しました。";
const char kDuplicateQuestion[] =
    "ジョイパッドのボタン設定が重複しています。\nこのまま保存しますか？";

class SaveTest : public WindowTest {};

TEST_F(SaveTest, WritesWhatTheControlsShow) {
    AttachPads({10});
    WriteInf({{"SSCOUNT", "41"}, {"MUSICVOLUME", "64"}});
    StartWindow();
    ClickItem(Form1->WindowSetting, 1);
    ClickItem(Form1->FrameSkipSetting, 2);
    ClickItem(Form1->ScreenShotSwitch, 3);
    ClickItem(Form1->ControlSettingGroup, 1);
    ClickItem(Form1->TalkVoiceSetting, 2);
    Form1->SEVolumeBar->setFocus();
    QTest::keyClick(Form1->SEVolumeBar, Qt::Key_PageUp);  // page step 2
    ChooseEntry(Form1->ShotButtonBox, 9);
    ChooseEntry(Form1->PauseButtonBox, 6);
    Form1->MessageWindow->Append(QStringLiteral("earlier line"));

    Click(Form1->SaveButton);

    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(PaneLines(), std::vector<std::string>{kSaved});
    EXPECT_FALSE(Form1->Modified);
    const std::map<std::string, std::string> shown{
        {"SHOT", "9"},      {"BOMB", "1"},        {"CHANGE", "2"},       {"REVERSE", "3"},
        {"PAUSE", "6"},     {"SSHOT", "5"},       {"FORMTYPE", "1"},     {"WINDOW", "1"},
        {"FRAMESKIP", "2"}, {"ANTIALIAS", "1"},   {"FRAMEVIEW", "0"},    {"SCREENSHOT", "3"},
        {"STARTUP", "0"},   {"VIEWCAPSULE", "0"}, {"MUSICVOLUME", "64"}, {"SEVOLUME", "2"},
        {"VOICE", "2"},     {"SSCOUNT", "41"}};
    // Settings added later were never touched: their defaults.
    const std::map<std::string, std::string> expected = settings::testing::WithRowDefaults(shown);
    EXPECT_EQ(InfValues(), expected);
}

struct DuplicateCase {
    const char* name;
    int answer;
    bool written;
};
void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

class DuplicateQuestionTest : public WindowTest,
                              public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateQuestionTest, AsksBeforeWriting) {
    AttachPads({10});
    WriteInf({{"WINDOW", "0"}});
    StartWindow();
    ChooseEntry(Form1->BombButtonBox, 0);  // same button as Shot
    ClickItem(Form1->WindowSetting, 1);
    Form1->MessageWindow->Clear();
    Form1->MessageWindow->Append(QStringLiteral("earlier line"));
    const std::string before = InfBytes().value();

    Answer({GetParam().answer});
    Click(Form1->SaveButton);

    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, kDuplicateQuestion);
    EXPECT_EQ(Boxes()[0].caption, "[Sorvane]Configuration tool");
    EXPECT_EQ(Boxes()[0].flags, 0x34);
    if (GetParam().written) {
        EXPECT_EQ(InfValues()["BOMB"], "0");
        EXPECT_EQ(InfValues()["WINDOW"], "1");
        EXPECT_EQ(PaneLines(), std::vector<std::string>{kSaved});
        EXPECT_FALSE(Form1->Modified);
    } else {
        EXPECT_EQ(InfBytes().value(), before);
        EXPECT_EQ(PaneLines(), std::vector<std::string>{"earlier line"});
        EXPECT_TRUE(Form1->Modified);
        // Nothing was taken from the controls either.
        EXPECT_EQ(Form1->Settings.WINDOW, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DuplicateQuestionTest,
                         ::testing::Values(DuplicateCase{"Yes", IDYES, true},
                                           DuplicateCase{"No", IDNO, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A list shows no selection when its stored button is beyond the pad's; a
// save keeps that stored button, and only the values it will write decide
// the duplicate question.
struct UnselectedListCase {
    const char* name;
    std::vector<unsigned> pads;
    std::vector<std::pair<std::string, std::string>> file;
    std::function<void()> edit;  // besides the change that makes the save worth asking
    bool asked;                  // the duplicate question came (and was answered Yes)
    std::map<std::string, std::string> written;
};
void PrintTo(const UnselectedListCase& c, std::ostream* os) { *os << c.name; }

class UnselectedListTest : public WindowTest,
                           public ::testing::WithParamInterface<UnselectedListCase> {};

TEST_P(UnselectedListTest, SaveWritesTheStoredButton) {
    const UnselectedListCase& c = GetParam();
    AttachPads(c.pads);
    if (!c.file.empty()) WriteInf(c.file);
    StartWindow();
    ClickItem(Form1->WindowSetting, 1);
    if (c.edit) c.edit();
    if (c.asked) Answer({IDYES});

    Click(Form1->SaveButton);

    ASSERT_EQ(Boxes().size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(Boxes()[0].text, kDuplicateQuestion);
    }
    std::map<std::string, std::string> values = InfValues();
    EXPECT_EQ(values.size(), kGameSettingFields.size()) << "the save wrote every key";
    for (const auto& [key, value] : c.written) EXPECT_EQ(values[key], value) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, UnselectedListTest,
    ::testing::Values(
        // The defaults on a 4-button pad: Screenshot and Pause show nothing.
        UnselectedListCase{"FourButtonPadWithDefaults",
                           {4},
                           {},
                           {},
                           false,
                           {{"SHOT", "0"},
                            {"BOMB", "1"},
                            {"CHANGE", "2"},
                            {"REVERSE", "3"},
                            {"PAUSE", "4"},
                            {"SSHOT", "5"}}},
        UnselectedListCase{
            "ButtonOfABiggerPadKept", {10}, {{"SSHOT", "12"}}, {}, false, {{"SSHOT", "12"}}},
        UnselectedListCase{
            "NegativeButtonKept", {10}, {{"BOMB", "-1"}}, {}, false, {{"BOMB", "-1"}}},
        UnselectedListCase{"TwoUnselectedListsWithTheSameStoredButton",
                           {10},
                           {{"PAUSE", "12"}, {"SSHOT", "12"}},
                           {},
                           true,
                           {{"PAUSE", "12"}, {"SSHOT", "12"}}},
        UnselectedListCase{"TwoUnselectedListsWithDifferentStoredButtons",
                           {10},
                           {{"PAUSE", "11"}, {"SSHOT", "12"}},
                           {},
                           false,
                           {{"PAUSE", "11"}, {"SSHOT", "12"}}},
        UnselectedListCase{"PickedEntryReplacesTheStoredButton",
                           {10},
                           {{"SSHOT", "12"}},
                           [] { ChooseEntry(Form1->ScreenShotButtonBox, 6); },
                           false,
                           {{"SSHOT", "6"}}},
        // A reset puts 4 and 5 into the settings; a 4-button pad cannot show them.
        UnselectedListCase{"ResetOnAFourButtonPad",
                           {4},
                           {{"PAUSE", "9"}, {"SSHOT", "8"}},
                           [] { Click(Form1->InitializeButton); },
                           false,
                           {{"PAUSE", "4"}, {"SSHOT", "5"}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Without a usable joypad the disabled lists are not read: the stored
// assignments reach the file unchanged, and a reset writes 0 to 5.
class UnusablePadTest : public WindowTest,
                        public ::testing::WithParamInterface<std::vector<unsigned>> {};

TEST_P(UnusablePadTest, ButtonKeysPassThroughAndResetWritesDefaults) {
    AttachPads(GetParam());
    WriteInf({{"SHOT", "7"},
              {"BOMB", "7"},
              {"CHANGE", "-3"},
              {"REVERSE", "40"},
              {"PAUSE", "2"},
              {"SSHOT", "11"}});
    StartWindow();
    Click(Form1->SaveButton);
    EXPECT_TRUE(Boxes().empty()) << "no duplicate question without a usable joypad";
    std::map<std::string, std::string> values = InfValues();
    EXPECT_EQ(values["SHOT"], "7");
    EXPECT_EQ(values["BOMB"], "7");
    EXPECT_EQ(values["CHANGE"], "-3");
    EXPECT_EQ(values["REVERSE"], "40");
    EXPECT_EQ(values["PAUSE"], "2");
    EXPECT_EQ(values["SSHOT"], "11");

    Click(Form1->InitializeButton);
    Click(Form1->SaveButton);
    values = InfValues();
    EXPECT_EQ(values["SHOT"], "0");
    EXPECT_EQ(values["BOMB"], "1");
    EXPECT_EQ(values["CHANGE"], "2");
    EXPECT_EQ(values["REVERSE"], "3");
    EXPECT_EQ(values["PAUSE"], "4");
    EXPECT_EQ(values["SSHOT"], "5");
}

INSTANTIATE_TEST_SUITE_P(Pads, UnusablePadTest,
                         ::testing::Values(std::vector<unsigned>{}, std::vector<unsigned>{3}),
                         [](const auto& testInfo) {
                             return testInfo.param.empty() ? std::string("NoPad")
                                                           : std::string("ThreeButtons");
                         });

TEST_F(SaveTest, ResetKeepsTheFiveUntouchedFieldsAsLastLoaded) {
    AttachPads({10});
    WriteInf({{"WINDOW", "1"},
              {"FRAMESKIP", "2"},
              {"ANTIALIAS", "0"},
              {"FRAMEVIEW", "1"},
              {"STARTUP", "1"},
              {"SCREENSHOT", "2"},
              {"FORMTYPE", "1"},
              {"VIEWCAPSULE", "1"},
              {"MUSICVOLUME", "50"},
              {"SEVOLUME", "60"},
              {"VOICE", "2"},
              {"SSCOUNT", "9"},
              {"SHOT", "9"},
              {"BOMB", "8"},
              {"CHANGE", "7"},
              {"REVERSE", "6"},
              {"PAUSE", "5"},
              {"SSHOT", "4"}});
    StartWindow();
    // Unsaved edits of the five fields the reset leaves alone...
    Form1->MusicVolumeBar->setFocus();
    QTest::keyClick(Form1->MusicVolumeBar, Qt::Key_Right);
    ClickItem(Form1->ViewCapsuleCountSetting, 0);
    ClickItem(Form1->TalkVoiceSetting, 0);
    Click(Form1->SShotCountReset);
    ASSERT_EQ(Form1->MusicVolumeBar->Position(), 51);

    Click(Form1->InitializeButton);

    // ...go back to the values last loaded; the other thirteen are reset.
    EXPECT_EQ(Form1->MusicVolumeBar->Position(), 50);
    EXPECT_EQ(U8(Form1->MusicVolumeText->text()), "50");
    EXPECT_EQ(Form1->SEVolumeBar->Position(), 60);
    EXPECT_EQ(Form1->ViewCapsuleCountSetting->ItemIndex(), 1);
    EXPECT_EQ(Form1->TalkVoiceSetting->ItemIndex(), 2);
    EXPECT_EQ(U8(Form1->SShotCount->text()), "9");
    EXPECT_EQ(Form1->WindowSetting->ItemIndex(), 0);
    EXPECT_EQ(Form1->FrameSkipSetting->ItemIndex(), 0);
    EXPECT_EQ(Form1->AntiAliasSetting->ItemIndex(), 1);
    EXPECT_EQ(Form1->FPSViewSetting->ItemIndex(), 0);
    EXPECT_EQ(Form1->StartupDialogSetting->ItemIndex(), 0);
    EXPECT_EQ(Form1->ScreenShotSwitch->ItemIndex(), 0);
    EXPECT_EQ(Form1->ControlSettingGroup->ItemIndex(), 0);
    EXPECT_EQ(Form1->ShotButtonBox->ItemIndex(), 0);
    EXPECT_EQ(Form1->PauseButtonBox->ItemIndex(), 4);
    EXPECT_EQ(Form1->ScreenShotButtonBox->ItemIndex(), 5);
    EXPECT_EQ(Form1->ShotButtonBox->count(), 10) << "lists are refilled, not appended to";
    EXPECT_TRUE(Form1->Modified);
    EXPECT_EQ(InfValues()["WINDOW"], "1") << "a reset writes nothing by itself";
}

TEST_F(SaveTest, CounterResetIsWrittenByTheNextSave) {
    WriteInf({{"SSCOUNT", "123"}});
    StartWindow();
    EXPECT_EQ(U8(Form1->SShotCount->text()), "123");
    Click(Form1->SShotCountReset);
    EXPECT_EQ(U8(Form1->SShotCount->text()), "0");
    EXPECT_TRUE(Form1->Modified);
    Click(Form1->SaveButton);
    EXPECT_EQ(InfValues()["SSCOUNT"], "0");
}

TEST_F(SaveTest, CounterFieldThatIsNoNumberSavesZero) {
    WriteInf({{"SSCOUNT", "5"}});
    StartWindow();
    Form1->SShotCount->setText(QStringLiteral("12x"));
    Click(Form1->SaveButton);
    EXPECT_EQ(InfValues()["SSCOUNT"], "0");
}

TEST_F(SaveTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    WriteInf({{"WINDOW", "0"}, {"MUSICVOLUME", "10"}});
    const std::string before = InfBytes().value();
    StartWindow();
    ClickItem(Form1->WindowSetting, 1);
    {
        FileSizeLimit limit;
        Click(Form1->SaveButton);
    }
    const std::vector<std::string> pane = PaneLines();
    ASSERT_EQ(pane.size(), 1u);
    EXPECT_NE(pane[0].find("Sorvane.inf"), std::string::npos) << pane[0];
    EXPECT_NE(pane[0].find("書き込めません"), std::string::npos) << pane[0];
    EXPECT_EQ(pane[0].find(kSaved), std::string::npos);
    EXPECT_TRUE(Form1->Modified);
    EXPECT_EQ(InfBytes().value(), before);

    // Once the file can be written again, the next save writes the values.
    Click(Form1->SaveButton);
    EXPECT_EQ(PaneLines(), std::vector<std::string>{kSaved});
    EXPECT_EQ(InfValues()["WINDOW"], "1");
    EXPECT_FALSE(Form1->Modified);
}

TEST_F(SaveTest, VanishedDirectoryIsReported) {
    StartWindow();
    ClickItem(Form1->WindowSetting, 1);
    const std::filesystem::path dir = std::filesystem::current_path();
    std::filesystem::remove(dir);  // the current directory goes away under the window
    Click(Form1->SaveButton);
    std::filesystem::create_directory(dir);  // for the fixture's clean-up
    const std::vector<std::string> pane = PaneLines();
    ASSERT_EQ(pane.size(), 1u);
    EXPECT_NE(pane[0].find("Sorvane.inf"), std::string::npos) << pane[0];
    EXPECT_TRUE(Form1->Modified);
}

}  // namespace
}  // namespace sorvane::ui::test
