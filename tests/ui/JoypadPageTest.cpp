// The joypad page: the report of the attached joypads each time the page is
// shown (and when it withdraws the automatic assignment), and the function
// boxes' captions for the control style, however the style was chosen.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/WindowFixture.h"
#include "ui/JoypadFunctions.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

const char kNoJoypad[] = "ジョイパッドを検出できませんでした。";
const char kFewButtons[] = "４ボタン未満のジョイパッドを検出しました。\n正常なプレイは望めません。";

void ShowJoypadPage() { Form1->PageControl1->SetActivePage(Form1->JoyPadSheet); }
void ShowOtherPage() { Form1->PageControl1->SetActivePage(Form1->SoundSheet); }

struct ReportCase {
    const char* name;
    std::vector<unsigned> pads;
    std::vector<std::string> pane;
    bool autoSetting;
};

class PageReportTest : public WindowTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(PageReportTest, ReportsThePadsEachTimeThePageIsShown) {
    const ReportCase& c = GetParam();
    AttachPads(c.pads);
    StartWindow();
    ASSERT_TRUE(Form1->AutoSetting->isEnabled()) << "enabled from creation";
    const int joypadCount = Form1->JoypadCount;

    Form1->MessageWindow->Append(QStringLiteral("earlier line"));
    ShowJoypadPage();
    EXPECT_EQ(PaneLines(), c.pane);
    EXPECT_EQ(Form1->AutoSetting->isEnabled(), c.autoSetting);

    // Again: the same lines, once.
    ShowOtherPage();
    ShowJoypadPage();
    EXPECT_EQ(PaneLines(), c.pane);
    EXPECT_EQ(Form1->AutoSetting->isEnabled(), c.autoSetting);
    EXPECT_EQ(Form1->JoypadCount, joypadCount);
}

INSTANTIATE_TEST_SUITE_P(
    Pads, PageReportTest,
    ::testing::Values(
        ReportCase{"NoPad", {}, {kNoJoypad}, false},
        // Start-up already counted it as none, so the page says only that.
        ReportCase{"ThreeButtons", {3}, {kNoJoypad}, false},
        ReportCase{"FourButtons", {4}, {"接続されているジョイパッド数-> 1", "　ボタン数: 4"}, true},
        // The count is of every pad taken over, not only the first.
        ReportCase{"TwoPadsTenButtons",
                   {10, 3},
                   {"接続されているジョイパッド数-> 2", "　ボタン数:10"},
                   true},
        ReportCase{"TwelvePads",
                   std::vector<unsigned>(12, 40),
                   {"接続されているジョイパッド数->12", "　ボタン数:40"},
                   true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WindowTest, PageWithdrawsTheCaptureWhenTheFirstPadStopsAnswering) {
    AttachPads({10, 8});
    StartWindow();
    ASSERT_EQ(Form1->JoypadCount, 2);
    // The first pad's capabilities can no longer be read: it reads as 0 buttons.
    fake.Fail(sorvane::fake::Call::GetCapabilities, "Joypad0", E_FAIL);

    ShowJoypadPage();

    EXPECT_EQ(PaneLines(),
              (std::vector<std::string>{"接続されているジョイパッド数-> 2", kFewButtons}));
    EXPECT_EQ(Form1->JoypadCount, 0);
    EXPECT_FALSE(Form1->AutoSetting->isEnabled());
    // From then on the page has no joypad to report, and nothing raises the count.
    fake.ClearFailures();
    ShowOtherPage();
    ShowJoypadPage();
    EXPECT_EQ(PaneLines(), std::vector<std::string>{kNoJoypad});
    EXPECT_EQ(Form1->JoypadCount, 0);
    EXPECT_FALSE(Form1->AutoSetting->isEnabled());
}

// --- captions of the function boxes ---

using Captions = std::array<std::string, 6>;  // Shot, Bomb, Change, Reverse, Screenshot, Pause

const Captions kRolling{"ショット/決定",    "ボム/キャンセル",    "チェンジ(順方向)",
                        "チェンジ(逆方向)", "スクリーンショット", "ポーズ"};
const Captions kPinpoint{"ショット/決定",      "ボム/キャンセル",    "フォーメーションI",
                         "フォーメーションII", "スクリーンショット", "ポーズ"};

Captions ShownCaptions() {
    Captions captions;
    for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f)
        captions[f] = U8((Form1->*kJoypadFunctions[f].box)->title());
    return captions;
}

struct StyleCase {
    const char* name;
    const char* stored;            // FORMTYPE in the file; nullptr: no file
    std::function<void()> action;  // after start-up; may be empty
    int index;                     // ControlSettingGroup's item afterwards
    const Captions* captions;
};

class CaptionTest : public WindowTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(CaptionTest, CaptionsFollowTheSelectedStyle) {
    const StyleCase& c = GetParam();
    AttachPads({10});
    if (c.stored != nullptr) WriteInf({{"FORMTYPE", c.stored}});
    StartWindow();
    if (c.action) c.action();
    EXPECT_EQ(Form1->ControlSettingGroup->ItemIndex(), c.index);
    EXPECT_EQ(ShownCaptions(), *c.captions);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, CaptionTest,
    ::testing::Values(StyleCase{"Default", nullptr, {}, 0, &kRolling},
                      StyleCase{"StoredPinpoint", "1", {}, 1, &kPinpoint},
                      StyleCase{"StoredAboveRangeShowsLastItem", "7", {}, 1, &kPinpoint},
                      StyleCase{"StoredNegativeSelectsNothing", "-1", {}, -1, &kRolling},
                      StyleCase{"UserPicksPinpoint", nullptr,
                                [] { ClickItem(Form1->ControlSettingGroup, 1); }, 1, &kPinpoint},
                      StyleCase{"UserPicksRollingAgain", "1",
                                [] { ClickItem(Form1->ControlSettingGroup, 0); }, 0, &kRolling},
                      StyleCase{"ResetFromPinpoint", "1", [] { Click(Form1->InitializeButton); }, 0,
                                &kRolling},
                      StyleCase{"UserPicksFromNoSelection", "-1",
                                [] { ClickItem(Form1->ControlSettingGroup, 1); }, 1, &kPinpoint}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WindowTest, StyleHandlerTouchesOnlyTheCaptions) {
    AttachPads({10});
    WriteInf({{"FORMTYPE", "1"}, {"SHOT", "9"}});
    StartWindow();
    Form1->MessageWindow->Append(QStringLiteral("line"));
    // With no item marked the handler leaves the captions as they are.
    Form1->ControlSettingGroup->SetItemIndex(-1);
    Form1->Modified = false;
    Form1->ControlSettingGroupClick(Form1->ControlSettingGroup);
    EXPECT_EQ(ShownCaptions(), kPinpoint);

    Form1->ControlSettingGroup->SetItemIndex(0);
    Form1->Modified = false;
    Form1->ControlSettingGroupClick(Form1->ControlSettingGroup);
    EXPECT_EQ(ShownCaptions(), kRolling);
    EXPECT_FALSE(Form1->Modified);
    EXPECT_EQ(Form1->ShotButtonBox->ItemIndex(), 9);
    EXPECT_EQ(Form1->ShotButtonBox->count(), 10);
    EXPECT_EQ(Form1->Settings.FORMTYPE, 1) << "the record changes only with a save";
    EXPECT_EQ(PaneLines(), std::vector<std::string>{"line"});
}

}  // namespace
}  // namespace sorvane::ui::test
