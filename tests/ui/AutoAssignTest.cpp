// Automatic button assignment, tick by tick through the joypad double: what
// counts as a new press, repeats, completion into the six lists in function
// order, cancelling, the buttons locked while capturing, and closing the
// window in the middle of a capture. The capture's own rules are tested
// without the window in tests/document.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "document/HeldButtons.h"
#include "tests/ui/WindowFixture.h"
#include "ui/JoypadFunctions.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

const char kDuplicate[] = "※※ボタンが重複しています。\n再度設定して下さい。※※";
const char kDone[] = "設定は終了しました。";
const char kCancelled[] = "自動設定をキャンセルしました。";
const char kStartCaption[] = "ジョイパッドの自動設定";
const char kCancelCaption[] = "自動設定のキャンセル";

std::string FirstPrompt(const char* name) {
    return std::string("【") + name + "】に割り当てるボタンを押して下さい。";
}
std::string Prompt(const char* name) { return "\n" + FirstPrompt(name); }

const char kShot[] = "ショット/決定";
const char kBomb[] = "ボム/キャンセル";
const char kChange[] = "チェンジ(順方向)";
const char kReverse[] = "チェンジ(逆方向)";
const char kScreenshot[] = "スクリーンショット";
const char kPause[] = "ポーズ";

std::array<int, 6> ListSelections() {
    std::array<int, 6> selected{};
    for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f)
        selected[f] = (Form1->*kJoypadFunctions[f].list)->ItemIndex();
    return selected;
}

class AutoAssignTest : public WindowTest {
protected:
    /// Starts the window with these pads and shows the joypad page, as a user
    /// would before pressing the button.
    void OpenPage(const std::vector<unsigned>& pads) {
        AttachPads(pads);
        StartWindow();
        Form1->PageControl1->SetActivePage(Form1->JoyPadSheet);
        report_ = PaneLines().size();
    }

    /// A click on the assignment button. Ticks are driven by the test: the
    /// real timer is pushed far out so that none comes in between.
    void ClickAutoSetting() {
        Click(Form1->AutoSetting);
        if (Form1->Timer1->Enabled()) Form1->Timer1->SetInterval(3'600'000);
    }

    static void Tick() { Form1->Timer1Timer(Form1->Timer1); }

    /// Joypad 0 holds exactly these buttons from now on.
    void Hold(std::initializer_list<unsigned> buttons) {
        fake.Pad(0).Reset();
        for (unsigned b : buttons) fake.Pad(0).SetButton(b, true);
    }

    /// Holds each set of buttons for one tick.
    void Ticks(const std::vector<std::vector<unsigned>>& held) {
        for (const auto& buttons : held) {
            fake.Pad(0).Reset();
            for (unsigned b : buttons) fake.Pad(0).SetButton(b, true);
            Tick();
        }
    }

    /// The pane's lines after the page's report.
    std::vector<std::string> CaptureLines() const {
        const std::vector<std::string> lines = PaneLines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(report_, lines.size())),
                lines.end()};
    }

    static void ExpectCapturing(bool capturing) {
        EXPECT_EQ(Form1->Timer1->Enabled(), capturing);
        EXPECT_EQ(U8(Form1->AutoSetting->text()), capturing ? kCancelCaption : kStartCaption);
        EXPECT_EQ(Form1->CloseButton->isEnabled(), !capturing);
        EXPECT_EQ(Form1->InitializeButton->isEnabled(), !capturing);
        EXPECT_EQ(Form1->SaveButton->isEnabled(), !capturing);
        EXPECT_TRUE(Form1->AutoSetting->isEnabled());
    }

    std::size_t report_ = 0;
};

TEST_F(AutoAssignTest, StartPromptsLocksTheButtonsAndWaitsForTheFirstTick) {
    OpenPage({8});
    const std::vector<std::string> report = PaneLines();
    ASSERT_EQ(report.size(), 2u);
    Form1->Capture.now = ~0u;  // what an earlier capture may have left
    Form1->Capture.before = ~0u;
    Form1->AssignStep = 4;
    Form1->AssignedButtons = {7, 6, 5, 4, 3, 2};
    fake.ClearCalls();

    Click(Form1->AutoSetting);

    ExpectCapturing(true);
    EXPECT_EQ(Form1->Timer1->Interval(), 50);
    EXPECT_EQ(Form1->Capture.now, 0u);
    EXPECT_EQ(Form1->Capture.before, 0u);
    EXPECT_EQ(Form1->AssignStep, 0);
    EXPECT_EQ(Form1->AssignedButtons, (std::array<std::int32_t, 6>{}));
    // The prompt follows the page's report, without a leading line break.
    std::vector<std::string> expected = report;
    expected.push_back(FirstPrompt(kShot));
    EXPECT_EQ(PaneLines(), expected);
    EXPECT_TRUE(fake.CallsTo("Joypad0").empty()) << "no poll inside the click";
    EXPECT_FALSE(Form1->Modified);
}

// Buttons held by joypad 0 at each tick, and where the capture stands then.
struct TickCase {
    const char* name;
    unsigned buttons;  // of joypad 0
    std::vector<unsigned> heldAtStart;
    std::vector<std::vector<unsigned>> ticks;
    std::vector<std::int32_t> captured;  // AssignedButtons[0 .. AssignStep-1]
    std::vector<std::string> lines;      // after the first prompt
};

class TickTest : public AutoAssignTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickTest, CapturesTheLowestNewPressPerTick) {
    const TickCase& c = GetParam();
    OpenPage({c.buttons});
    for (unsigned b : c.heldAtStart) fake.Pad(0).SetButton(b, true);
    ClickAutoSetting();
    Ticks(c.ticks);

    ASSERT_EQ(Form1->AssignStep, static_cast<std::int32_t>(c.captured.size()));
    for (std::size_t i = 0; i < c.captured.size(); ++i)
        EXPECT_EQ(Form1->AssignedButtons[i], c.captured[i]) << "function " << i;
    std::vector<std::string> expected{FirstPrompt(kShot)};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(CaptureLines(), expected);
    ExpectCapturing(true);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, TickTest,
    ::testing::Values(
        // Both snapshots start cleared, so a held button is new at the first tick.
        TickCase{"HeldAtStartCountsAtFirstTick", 8, {3}, {{3}}, {3}, {Prompt(kBomb)}},
        TickCase{"NothingPressed", 8, {}, {{}, {}, {}}, {}, {}},
        TickCase{"HoldingCapturesOnce", 8, {}, {{}, {3}, {3}, {3}}, {3}, {Prompt(kBomb)}},
        TickCase{"PressedAgainAfterReleaseIsARepeat",
                 8,
                 {},
                 {{3}, {}, {3}},
                 {3},
                 {Prompt(kBomb), kDuplicate, Prompt(kBomb)}},
        // The other button counts as held until it is released and pressed anew.
        TickCase{"TwoPressesInOneIntervalTakeTheLower",
                 8,
                 {},
                 {{6, 2}, {6, 2}, {6}, {}, {6}},
                 {2, 6},
                 {Prompt(kBomb), Prompt(kChange)}},
        TickCase{"NextButtonWhileTheFirstIsHeld",
                 8,
                 {},
                 {{0}, {0, 1}, {0, 1, 2}},
                 {0, 1, 2},
                 {Prompt(kBomb), Prompt(kChange), Prompt(kReverse)}},
        TickCase{"RepeatOfAnEarlierFunctionKeepsTheStep",
                 8,
                 {},
                 {{0}, {1}, {}, {0}, {}, {1}, {}, {2}},
                 {0, 1, 2},
                 {Prompt(kBomb), Prompt(kChange), kDuplicate, Prompt(kChange), kDuplicate,
                  Prompt(kChange), Prompt(kReverse)}},
        TickCase{"TwoRepeatsInOneTickGiveOneMessage",
                 8,
                 {},
                 {{0}, {1}, {}, {0, 1}},
                 {0, 1},
                 {Prompt(kBomb), Prompt(kChange), kDuplicate, Prompt(kChange)}},
        // Button 0 is a real button index, not "nothing captured yet".
        TickCase{"ButtonZeroFirst", 8, {}, {{0}}, {0}, {Prompt(kBomb)}},
        // The record holds 32 buttons; the pad's count beyond that is not searched.
        TickCase{"ButtonsFromThirtyTwoUpAreNotSeen",
                 40,
                 {},
                 {{35}, {35, 39}, {35, 31}},
                 {31},
                 {Prompt(kBomb)}},
        // Fewer than six buttons can never complete.
        TickCase{"FourButtonPadNeverCompletes",
                 4,
                 {},
                 {{0}, {1}, {2}, {3}, {}, {0}, {}, {3}},
                 {0, 1, 2, 3},
                 {Prompt(kBomb), Prompt(kChange), Prompt(kReverse), Prompt(kScreenshot), kDuplicate,
                  Prompt(kScreenshot), kDuplicate, Prompt(kScreenshot)}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AutoAssignTest, SecondPadAndDirectionsAreIgnored) {
    OpenPage({8, 8});
    ClickAutoSetting();
    fake.Pad(1).SetButton(0, true).SetButton(5, true);
    fake.Pad(0).SetAxis(-1000, -1000);  // up and left, well past the threshold
    Tick();
    fake.Pad(0).SetAxis(1000, 1000);
    fake.ClearCalls();
    Tick();
    EXPECT_FALSE(fake.CallsTo("Joypad0").empty()) << "the pad with its direction was read";
    EXPECT_EQ(Form1->AssignStep, 0);
    EXPECT_EQ(CaptureLines(), std::vector<std::string>{FirstPrompt(kShot)});

    fake.Pad(0).SetButton(5, true);
    Tick();
    EXPECT_EQ(Form1->AssignStep, 1);
    EXPECT_EQ(Form1->AssignedButtons[0], 5);
}

TEST_F(AutoAssignTest, EachTickPollsInOrder) {
    OpenPage({8});
    ClickAutoSetting();
    fake.ClearCalls();
    Tick();
    // Keyboard first, then the pad: KeepPreviousKeys and Update, then the record is taken.
    const std::vector<std::string> calls = fake.Calls();
    const auto keyboard = std::find(calls.begin(), calls.end(), "Keyboard.GetDeviceState");
    const auto pad = std::find(calls.begin(), calls.end(), "Joypad0.Poll");
    ASSERT_NE(keyboard, calls.end());
    ASSERT_NE(pad, calls.end());
    EXPECT_LT(keyboard, pad);
}

// --- completion ---

class CompletionTest : public AutoAssignTest, public ::testing::WithParamInterface<int> {};

TEST_P(CompletionTest, SelectsTheSixListsInFunctionOrder) {
    const int style = GetParam();
    WriteInf({{"FORMTYPE", std::to_string(style)}});
    OpenPage({8});
    ASSERT_EQ(Form1->ControlSettingGroup->ItemIndex(), style);
    const std::vector<std::string> report = PaneLines();
    ClickAutoSetting();

    for (unsigned b : {5u, 4u, 3u, 2u, 1u}) Ticks({{b}, {}});
    ExpectCapturing(true);
    EXPECT_EQ(Form1->AssignStep, 5);
    Ticks({{0}});

    ExpectCapturing(false);
    EXPECT_EQ(Form1->AssignStep, 6);
    EXPECT_EQ(Form1->AssignedButtons, (std::array<std::int32_t, 6>{5, 4, 3, 2, 1, 0}));
    // Shot, Bomb, Change, Reverse, Screenshot, Pause.
    EXPECT_EQ(ListSelections(), (std::array<int, 6>{5, 4, 3, 2, 1, 0}));
    // Whatever the boxes are called, the prompts name the functions.
    std::vector<std::string> expected = report;
    expected.push_back(FirstPrompt(kShot));
    for (const char* name : {kBomb, kChange, kReverse, kScreenshot, kPause})
        expected.push_back(Prompt(name));
    expected.emplace_back(kDone);
    EXPECT_EQ(PaneLines(), expected);
    // The captured buttons are an unsaved change.
    EXPECT_TRUE(Form1->Modified);
    // The snapshots stay as the last tick left them.
    EXPECT_TRUE(sorvane::document::IsHeld(Form1->Capture.now, 0));
    EXPECT_FALSE(sorvane::document::IsHeld(Form1->Capture.before, 0));

    // The file keeps its own key order, PAUSE before SSHOT.
    Click(Form1->SaveButton);
    EXPECT_TRUE(Boxes().empty());
    const auto values = InfValues();
    EXPECT_EQ(values.at("SHOT"), "5");
    EXPECT_EQ(values.at("BOMB"), "4");
    EXPECT_EQ(values.at("CHANGE"), "3");
    EXPECT_EQ(values.at("REVERSE"), "2");
    EXPECT_EQ(values.at("SSHOT"), "1");
    EXPECT_EQ(values.at("PAUSE"), "0");
    EXPECT_EQ(values.at("FORMTYPE"), std::to_string(style));

    // Nothing was reset by the end of the capture.
    EXPECT_EQ(Form1->AssignStep, 6);
    EXPECT_TRUE(sorvane::document::IsHeld(Form1->Capture.now, 0));
}

INSTANTIATE_TEST_SUITE_P(Styles, CompletionTest, ::testing::Values(0, 1), [](const auto& testInfo) {
    return testInfo.param == 0 ? "Rolling" : "Pinpoint";
});

// --- cancelling ---

TEST_F(AutoAssignTest, CancelAfterThreeCapturesKeepsTheListsAndStartsOverNextTime) {
    OpenPage({10});
    const std::array<int, 6> before = ListSelections();
    ClickAutoSetting();
    Ticks({{7}, {8}, {8, 9}});
    ASSERT_EQ(Form1->AssignStep, 3);

    Click(Form1->AutoSetting);

    ExpectCapturing(false);
    EXPECT_EQ(ListSelections(), before);
    EXPECT_FALSE(Form1->Modified);
    EXPECT_EQ(CaptureLines(),
              (std::vector<std::string>{FirstPrompt(kShot), Prompt(kBomb), Prompt(kChange),
                                        Prompt(kReverse), kCancelled}));
    // Kept until the next start.
    EXPECT_EQ(Form1->AssignStep, 3);
    EXPECT_EQ(Form1->AssignedButtons, (std::array<std::int32_t, 6>{7, 8, 9, 0, 0, 0}));
    EXPECT_TRUE(sorvane::document::IsHeld(Form1->Capture.now, 9));

    // A new start asks for the first function again; 8 and 9 are still held
    // and so are new to the cleared snapshots, and the lower one counts.
    ClickAutoSetting();
    ExpectCapturing(true);
    EXPECT_EQ(Form1->AssignStep, 0);
    EXPECT_EQ(Form1->AssignedButtons, (std::array<std::int32_t, 6>{}));
    EXPECT_EQ(CaptureLines().back(), FirstPrompt(kShot));
    Tick();
    EXPECT_EQ(Form1->AssignStep, 1);
    EXPECT_EQ(Form1->AssignedButtons[0], 8);
}

TEST_F(AutoAssignTest, CancelledTimerNoLongerTicks) {
    OpenPage({8});
    Click(Form1->AutoSetting);  // real 50 ms timer
    Click(Form1->AutoSetting);
    Hold({1});
    LetTimersRun(std::chrono::milliseconds(200));  // four rounds of the capture
    EXPECT_EQ(Form1->AssignStep, 0);
    EXPECT_EQ(CaptureLines().back(), kCancelled);
}

// --- ticks in unusual states ---

TEST_F(AutoAssignTest, WithoutUsablePadTicksCaptureNothing) {
    OpenPage({8});
    ClickAutoSetting();
    Form1->JoypadCount = 0;
    Hold({1});
    fake.ClearCalls();
    Tick();
    Tick();
    EXPECT_TRUE(fake.Calls().empty()) << "nothing is polled";
    EXPECT_EQ(Form1->AssignStep, 0);
    ExpectCapturing(true);
    Click(Form1->AutoSetting);
    ExpectCapturing(false);
}

TEST_F(AutoAssignTest, TickAfterTheLastStepEndsWithoutTouchingTheLists) {
    OpenPage({8});
    const std::array<int, 6> before = ListSelections();
    ClickAutoSetting();
    Form1->AssignStep = 6;
    Hold({7});
    Tick();
    ExpectCapturing(false);
    EXPECT_EQ(ListSelections(), before);
    EXPECT_EQ(CaptureLines().back(), kDone);
    EXPECT_FALSE(Form1->Modified);
}

TEST_F(AutoAssignTest, NoTickWhileAModalWindowIsOpen) {
    OpenPage({8});
    ClickAutoSetting();
    Hold({2});
    {
        // Stands for a message box or the About box and its own event loop.
        QDialog modal(Form1);
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        fake.ClearCalls();
        Tick();
        EXPECT_TRUE(fake.CallsTo("Joypad0").empty());
        EXPECT_EQ(Form1->AssignStep, 0);
        modal.hide();
    }
    // The held button is seen once the box has gone.
    Tick();
    EXPECT_EQ(Form1->AssignStep, 1);
    EXPECT_EQ(Form1->AssignedButtons[0], 2);
}

TEST_F(AutoAssignTest, ShowingThePageAgainEmptiesThePaneAndTheCaptureGoesOn) {
    OpenPage({8});
    ClickAutoSetting();
    Ticks({{4}});
    Form1->PageControl1->SetActivePage(Form1->SoundSheet);
    Form1->PageControl1->SetActivePage(Form1->JoyPadSheet);
    Ticks({{}, {6}});
    const std::vector<std::string> lines = PaneLines();
    ASSERT_EQ(lines.size(), report_ + 1);
    EXPECT_EQ(lines.back(), Prompt(kChange));
    EXPECT_EQ(Form1->AssignStep, 2);
    ExpectCapturing(true);
}

// --- closing in the middle of a capture ---

TEST_F(AutoAssignTest, CloseBoxDuringCaptureAsksAndSavesTheListsAsTheyStand) {
    OpenPage({10});
    ChooseEntry(Form1->ShotButtonBox, 9);  // the user's own pick: Modified
    ClickAutoSetting();
    Ticks({{7}, {8}});
    Form1->Timer1->SetInterval(50);  // a real timer from here on

    // Cancel keeps the window, and the capture goes on.
    Answer({IDCANCEL});
    Form1->close();
    EXPECT_TRUE(Form1->isVisible());
    ExpectCapturing(true);
    Ticks({{}, {3}});
    EXPECT_EQ(Form1->AssignStep, 3);

    Answer({IDYES});
    Form1->close();
    EXPECT_FALSE(Form1->isVisible());
    ASSERT_EQ(Boxes().size(), 2u);
    const auto values = InfValues();
    EXPECT_EQ(values.at("SHOT"), "9");
    EXPECT_EQ(values.at("BOMB"), "1");
    EXPECT_EQ(values.at("PAUSE"), "4");

    // The timer goes with the window: no tick reaches released devices.
    StopWindows();
    const std::size_t calls = fake.CallLog().size();
    LetTimersRun(std::chrono::milliseconds(200));
    EXPECT_EQ(fake.CallLog().size(), calls);
    EXPECT_TRUE(fake.LiveObjects().empty());
    EXPECT_TRUE(fake.Violations().empty());
}

}  // namespace
}  // namespace sorvane::ui::test
