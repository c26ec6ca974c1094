// Start-up: what the window shows without a settings file and with stored
// values outside the controls' ranges, what the next save writes then, and
// the window's fixed content (frame, hidden page and groups, hints, timer).
#include <QApplication>
#include <QTest>

#include "platform/dinput/DIKeys.h"
#include "platform/dinput/KeyboardFeed.h"

#include "tests/ui/WindowFixture.h"
#include "ui/JoypadFunctions.h"
#include "ui/SettingControls.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"

namespace sorvane::ui::test {
namespace {

class StartupTest : public WindowTest {};

TEST_F(StartupTest, WithoutFileShowsDefaultsAndWritesNothing) {
    StartWindow();
    EXPECT_EQ(Form1->WindowSetting->ItemIndex(), 0);
    EXPECT_EQ(Form1->FrameSkipSetting->ItemIndex(), 0);
    EXPECT_EQ(Form1->AntiAliasSetting->ItemIndex(), 1);  // "有り"
    EXPECT_EQ(Form1->FPSViewSetting->ItemIndex(), 0);
    EXPECT_EQ(Form1->ViewCapsuleCountSetting->ItemIndex(), 0);
    EXPECT_EQ(Form1->ScreenShotSwitch->ItemIndex(), 0);
    EXPECT_EQ(Form1->ControlSettingGroup->ItemIndex(), 0);
    EXPECT_EQ(Form1->TalkVoiceSetting->ItemIndex(), 0);
    EXPECT_EQ(Form1->StartupDialogSetting->ItemIndex(), 0);
    EXPECT_EQ(Form1->MusicVolumeBar->Position(), 0);
    EXPECT_EQ(Form1->SEVolumeBar->Position(), 0);
    // A bar that keeps its first position still shows its number.
    EXPECT_EQ(U8(Form1->MusicVolumeText->text()), "0");
    EXPECT_EQ(U8(Form1->SEVolumeText->text()), "0");
    EXPECT_EQ(U8(Form1->SShotCount->text()), "0");
    EXPECT_FALSE(Form1->Modified);  // AntiAlias's click during start-up does not count
    EXPECT_EQ(Form1->PageControl1->ActivePage(), Form1->EnvSheet);
    EXPECT_FALSE(InfBytes().has_value()) << "start-up must not write the file";
}

// A stored value, what its control shows and what the next save writes.
struct StoredValueCase {
    const char* name;
    const char* key;
    std::int32_t GameSettings::*field;
    const char* stored;
    int shown;          // item index or bar position
    const char* label;  // volume label text; nullptr for radio groups
    const char* saved;
};
void PrintTo(const StoredValueCase& c, std::ostream* os) { *os << c.name; }

class StoredValueTest : public WindowTest, public ::testing::WithParamInterface<StoredValueCase> {
protected:
    int Shown() const {
        for (const GameSettingField& row : kGameSettingFields) {
            if (row.field == GetParam().field) return ValueInControl(*Form1, row, -99);
        }
        ADD_FAILURE() << "no control for " << GetParam().key;
        return -99;
    }
    std::string Label() const {
        const std::string key = GetParam().key;
        return U8(key == "MUSICVOLUME" ? Form1->MusicVolumeText->text()
                                       : Form1->SEVolumeText->text());
    }
};

TEST_P(StoredValueTest, ShowsClampedValueAndNextSaveWritesIt) {
    const StoredValueCase& c = GetParam();
    WriteInf({{c.key, c.stored}});
    StartWindow();
    EXPECT_EQ(Shown(), c.shown);
    if (c.label != nullptr) {
        EXPECT_EQ(Label(), c.label);
    }
    EXPECT_FALSE(Form1->Modified);

    Click(Form1->SaveButton);
    EXPECT_EQ(InfValues()[c.key], c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, StoredValueTest,
    ::testing::Values(
        StoredValueCase{"WindowAboveLastItem", "WINDOW", &GameSettings::WINDOW, "5", 1, nullptr,
                        "1"},
        StoredValueCase{"WindowNegative", "WINDOW", &GameSettings::WINDOW, "-2", -1, nullptr, "-1"},
        StoredValueCase{"FrameSkipLastItem", "FRAMESKIP", &GameSettings::FRAMESKIP, "2", 2, nullptr,
                        "2"},
        StoredValueCase{"VoiceHuge", "VOICE", &GameSettings::VOICE, "2147483647", 2, nullptr, "2"},
        StoredValueCase{"ScreenShotMinimum", "SCREENSHOT", &GameSettings::SCREENSHOT, "-2147483648",
                        -1, nullptr, "-1"},
        StoredValueCase{"AntiAliasZero", "ANTIALIAS", &GameSettings::ANTIALIAS, "0", 0, nullptr,
                        "0"},
        StoredValueCase{"MusicZeroShowsZero", "MUSICVOLUME", &GameSettings::MUSICVOLUME, "0", 0,
                        "0", "0"},
        StoredValueCase{"MusicInRange", "MUSICVOLUME", &GameSettings::MUSICVOLUME, "100", 100,
                        "100", "100"},
        StoredValueCase{"MusicAboveRange", "MUSICVOLUME", &GameSettings::MUSICVOLUME, "200", 128,
                        "128", "128"},
        StoredValueCase{"SENegativeStaysAtZero", "SEVOLUME", &GameSettings::SEVOLUME, "-5", 0, "0",
                        "0"},
        StoredValueCase{"SEFull", "SEVOLUME", &GameSettings::SEVOLUME, "128", 128, "128", "128"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StartupTest, FrameAndFixedContent) {
    StartWindow();
    EXPECT_EQ(U8(Form1->Caption()), "[Sorvane]Configuration tool");
    EXPECT_EQ(Form1->size(), QSize(388, 499));
    EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize()) << "the window must not be resizable";
    const Qt::WindowFlags flags = Form1->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(Form1->font().pixelSize(), 12);
    EXPECT_EQ(Form1->MusicVolumeText->font().pixelSize(), 16);
    EXPECT_TRUE(Form1->MusicVolumeText->font().bold());

    // The debug page is present but has no tab; the two extra groups never show.
    const int debug = Form1->PageControl1->indexOf(Form1->DebugSheet);
    ASSERT_GE(debug, 0);
    EXPECT_FALSE(Form1->PageControl1->isTabVisible(debug));
    EXPECT_FALSE(Form1->RankingSwitch->isVisibleTo(Form1));
    EXPECT_FALSE(Form1->RankingSwitch->isEnabled());
    EXPECT_FALSE(Form1->RadioGroup1->isVisibleTo(Form1));
    EXPECT_FALSE(Form3->isVisible());

    // The counter field is on the hidden page and still shows the counter.
    EXPECT_TRUE(Form1->SShotCount->isReadOnly());

    EXPECT_EQ(Form1->Timer1->Interval(), 50);
    EXPECT_FALSE(Form1->Timer1->Enabled());

    // The ASCII and full-width parentheses of the frame-skip items.
    EXPECT_EQ(
        U8(Form1->FrameSkipSetting->items().join('|')),
        "60fps(フレームスキップ無し)|30fps（１フレームスキップ）|20fps（２フレームスキップ）");

    // Function boxes start with the rolling style's captions.
    for (const auto& function : kJoypadFunctions)
        EXPECT_EQ(U8((Form1->*function.box)->title()), function.captionRolling);
}

TEST_F(StartupTest, HintsOnTheSevenGroupsOnly) {
    StartWindow();
    EXPECT_EQ(U8(Form1->WindowSetting->Hint()),
              "【　ウィンドウモード　】通常のウィンドウでゲームをプレイします。\n"
              "【フルスクリーンモード】ディスプレイ全体を占有しプレイします。");
    EXPECT_EQ(U8(Form1->FPSViewSetting->Hint()), "１秒間に画面を描画した回数を表示します。");
    for (TRadioGroup* group :
         {Form1->FrameSkipSetting, Form1->AntiAliasSetting, Form1->ScreenShotSwitch,
          Form1->StartupDialogSetting, Form1->RankingSwitch}) {
        EXPECT_FALSE(group->Hint().isEmpty()) << U8(group->objectName());
    }
    // Every item of a group shows the group's hint.
    EXPECT_EQ(Form1->ScreenShotSwitch->Button(3)->toolTip(), Form1->ScreenShotSwitch->Hint());
    for (TRadioGroup* group : {Form1->ViewCapsuleCountSetting, Form1->TalkVoiceSetting,
                               Form1->ControlSettingGroup, Form1->RadioGroup1}) {
        EXPECT_TRUE(group->Hint().isEmpty()) << U8(group->objectName());
        EXPECT_TRUE(group->Button(0)->toolTip().isEmpty()) << U8(group->objectName());
    }
    EXPECT_TRUE(Form1->SaveButton->toolTip().isEmpty());
}

TEST_F(StartupTest, KeysOfTheActiveWindowReachTheInputLayer) {
    StartWindow();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, 60000));
    ASSERT_EQ(QApplication::activeWindow(), Form1);
    QTest::keyPress(Form1->SaveButton, Qt::Key_A);
    EXPECT_EQ(DInputHeldKeys()[DIK_A], 0x80);
    QTest::keyRelease(Form1->SaveButton, Qt::Key_A);
    EXPECT_EQ(DInputHeldKeys()[DIK_A], 0);
}

}  // namespace
}  // namespace sorvane::ui::test
