// Joypads plugged in or pulled out while the window is open, through the
// joypad double: the notice while idle (set-up again, lists refilled keeping
// the user's choices, the page's report) and during a capture (ended when its
// joypad goes, otherwise left to finish), with nothing written and Modified
// left as it was.
#include <QApplication>
#include <QDialog>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/dinput/DIKeys.h"
#include "tests/input/LogCapture.h"
#include "tests/ui/WindowFixture.h"
#include "ui/JoypadFunctions.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

using sorvane::testing::Concat;
using sorvane::testing::Init;
using sorvane::testing::JoypadSetup;
using sorvane::testing::KeyboardSetup;
using sorvane::testing::LogCapture;
using sorvane::testing::Rel;

const char kNoJoypad[] = "ジョイパッドを検出できませんでした。";
const char kFewButtons[] = "４ボタン未満のジョイパッドを検出しました。\n正常なプレイは望めません。";
const char kCancelled[] = "自動設定をキャンセルしました。";
const char kDisconnected[] = "ジョイパッドが取り外されました。";
const char kDone[] = "設定は終了しました。";

std::string CountLine(int pads) {
    return std::string("接続されているジョイパッド数->") + (pads < 10 ? " " : "") +
           std::to_string(pads);
}
std::string ButtonLine(int buttons) {
    return std::string("　ボタン数:") + (buttons < 10 ? " " : "") + std::to_string(buttons);
}

// Stored buttons, in function order: Shot 0, Bomb 1, Change 2, Reverse 3,
// Screenshot 11, Pause 5. Screenshot shows only on a pad with 12 buttons or more.
const std::vector<std::pair<std::string, std::string>> kStored{{"SHOT", "0"},   {"BOMB", "1"},
                                                               {"CHANGE", "2"}, {"REVERSE", "3"},
                                                               {"PAUSE", "5"},  {"SSHOT", "11"}};

std::array<int, 6> Selections() {
    std::array<int, 6> selected{};
    for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f)
        selected[f] = (Form1->*kJoypadFunctions[f].list)->ItemIndex();
    return selected;
}

class JoypadChangeTest : public WindowTest {
protected:
    void Start(const std::vector<unsigned>& pads) {
        WriteInf(kStored);
        AttachPads(pads);
        StartWindow();
        // The test tells the window itself; the real timers would take the
        // notice, or tick the capture, in between.
        Form1->JoypadWatchTimer->SetInterval(3'600'000);
    }

    /// The window's check, as its timer runs it.
    static void Watch() { Form1->JoypadWatchTimerTimer(Form1->JoypadWatchTimer); }
    /// The layer's notice, and the window's next check.
    void Notice() {
        fake.RaiseDeviceChange();
        Watch();
    }
    void Change(const std::vector<unsigned>& pulledOut, const std::vector<unsigned>& pluggedIn) {
        for (unsigned pad : pulledOut) fake.Pad(pad).SetAttached(false);
        for (unsigned buttons : pluggedIn) fake.AddPad(buttons);
    }

    static void ShowPage(QWidget* page) { Form1->PageControl1->SetActivePage(page); }

    static void StartCapture() {
        ShowPage(Form1->JoyPadSheet);
        Click(Form1->AutoSetting);
        ASSERT_TRUE(Form1->Timer1->Enabled());
        Form1->Timer1->SetInterval(3'600'000);
    }
    /// The double's pad that the window takes as joypad 0.
    sorvane::fake::FakePad& FirstAttached() {
        std::size_t pad = 0;
        while (!fake.Pad(pad).Attached()) ++pad;
        return fake.Pad(pad);
    }
    /// Capture ticks, joypad 0 holding each set of buttons for one tick.
    void Ticks(const std::vector<std::vector<unsigned>>& held) {
        for (const auto& buttons : held) {
            sorvane::fake::FakePad& pad = FirstAttached();
            pad.Reset();
            for (unsigned b : buttons) pad.SetButton(b, true);
            Form1->Timer1Timer(Form1->Timer1);
        }
    }

    static void ExpectCapturing(bool capturing) {
        EXPECT_EQ(Form1->Timer1->Enabled(), capturing);
        EXPECT_EQ(U8(Form1->AutoSetting->text()),
                  capturing ? "自動設定のキャンセル" : "ジョイパッドの自動設定");
        EXPECT_EQ(Form1->CloseButton->isEnabled(), !capturing);
        EXPECT_EQ(Form1->InitializeButton->isEnabled(), !capturing);
        EXPECT_EQ(Form1->SaveButton->isEnabled(), !capturing);
    }

    static void ExpectLists(bool enabled, int entries, const std::array<int, 6>& selected) {
        for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f) {
            SCOPED_TRACE(kJoypadFunctions[f].key);
            const TComboBox* list = Form1->*kJoypadFunctions[f].list;
            EXPECT_EQ(list->isEnabled(), enabled);
            EXPECT_EQ(list->count(), entries);
        }
        EXPECT_EQ(Selections(), selected);
    }
};

// --- while no capture runs ---

struct IdleCase {
    std::string name;
    std::vector<unsigned> padsAtStart;
    std::vector<std::pair<std::size_t, int>> picks;  // function, entry: the user's own choices
    bool pageShows;
    std::vector<unsigned> pulledOut;  // by the double's pad number
    std::vector<unsigned> pluggedIn;  // button counts
    int joypadCount;
    int entries;  // of every list
    std::array<int, 6> selected;
    bool listsEnabled;
    bool autoSettingEnabled;
    std::vector<std::string> pane;
};
void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class IdleNoticeTest : public JoypadChangeTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleNoticeTest, SetsUpAgainAndShowsTheNewJoypadsAsAStartWould) {
    const IdleCase& c = GetParam();
    Start(c.padsAtStart);
    for (const auto& [function, entry] : c.picks)
        ChooseEntry(Form1->*kJoypadFunctions[function].list, entry);
    ShowPage(c.pageShows ? static_cast<QWidget*>(Form1->JoyPadSheet) : Form1->SoundSheet);
    const bool modified = Form1->Modified;
    const std::optional<std::string> file = InfBytes();

    Change(c.pulledOut, c.pluggedIn);
    Notice();

    EXPECT_EQ(Form1->JoypadCount, c.joypadCount);
    ExpectLists(c.listsEnabled, c.entries, c.selected);
    EXPECT_EQ(Form1->AutoSetting->isEnabled(), c.autoSettingEnabled);
    EXPECT_EQ(PaneLines(), c.pane);
    ExpectCapturing(false);
    EXPECT_EQ(Form1->Modified, modified);
    EXPECT_EQ(InfBytes(), file);
    EXPECT_FALSE(fake.DeviceChangePending());
    EXPECT_TRUE(fake.Violations().empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Changes, IdleNoticeTest,
    ::testing::Values(
        //       name                                  at start  picks             page   out  in
        //       count entries selected               lists  button  pane
        IdleCase{"PluggedInAfterAStartWithout",       {},       {},               false, {},  {12},
                 1,    12,     {0, 1, 2, 3, 11, 5},   true,  true,   {}},
        IdleCase{"PluggedInWhileThePageShows",        {},       {},               true,  {},  {12},
                 1,    12,     {0, 1, 2, 3, 11, 5},   true,  true,   {CountLine(1), ButtonLine(12)}},
        // The lists keep what they show, disabled, as without a joypad at the start.
        IdleCase{"OnlyPadPulledOut",                  {8},      {{0, 6}},         false, {0}, {},
                 0,    8,      {6, 1, 2, 3, -1, 5},   false, true,   {kNoJoypad}},
        IdleCase{"OnlyPadPulledOutWhileThePageShows", {8},      {{0, 6}},         true,  {0}, {},
                 0,    8,      {6, 1, 2, 3, -1, 5},   false, false,  {kNoJoypad}},
        IdleCase{"SecondPadPluggedInKeepsTheChoices", {8},      {{0, 7}, {4, 6}}, true,  {},  {12},
                 2,    8,      {7, 1, 2, 3, 6, 5},    true,  true,   {CountLine(2), ButtonLine(8)}},
        // The second pad becomes the first: a choice beyond its buttons shows
        // no selection (Bomb 9, and the stored Screenshot 11).
        IdleCase{"FirstOfTwoPulledOut",               {12, 6},  {{1, 9}, {2, 4}}, true,  {0}, {},
                 1,    6,      {0, -1, 4, 3, -1, 5},  true,  true,   {CountLine(1), ButtonLine(6)}},
        IdleCase{"PadSwappedForABiggerOne",           {8},      {{3, 7}},         false, {0}, {16},
                 1,    16,     {0, 1, 2, 7, 11, 5},   true,  true,   {}},
        IdleCase{"TooSmallPadPluggedInCountsAsNone",  {},       {},               false, {},  {3},
                 0,    3,      {0, 0, 0, 0, 0, 0},    false, true,   {kFewButtons}},
        IdleCase{"TooSmallPadPluggedInWhileThePageShows", {},   {},               true,  {},  {3},
                 0,    3,      {0, 0, 0, 0, 0, 0},    false, false,  {kNoJoypad}},
        IdleCase{"TooSmallPadTakesTheFirstPlace",     {8},      {},               false, {0}, {3, 10},
                 0,    8,      {0, 1, 2, 3, -1, 5},   false, true,   {kFewButtons}},
        IdleCase{"NoticeWithoutAChange",              {8},      {{5, 7}},         true,  {},  {},
                 1,    8,      {0, 1, 2, 3, -1, 7},   true,  true,   {CountLine(1), ButtonLine(8)}}),
    [](const auto& testInfo) { return testInfo.param.name; });
// clang-format on

TEST_F(JoypadChangeTest, ChoiceBeyondTheNewPadKeepsItsValueForALaterOne) {
    Start({12});
    ChooseEntry(Form1->ShotButtonBox, 10);
    Change({0}, {6});
    Notice();
    EXPECT_EQ(Selections(), (std::array<int, 6>{-1, 1, 2, 3, -1, 5}));
    EXPECT_EQ(Form1->Settings.SHOT, 10);
    Change({1}, {12});
    Notice();
    EXPECT_EQ(Selections(), (std::array<int, 6>{10, 1, 2, 3, 11, 5}));
}

TEST_F(JoypadChangeTest, SetUpAgainRunsTheReleaseAndTheStartUpStepsWithTheirRecords) {
    // What a start with two pads does, for comparison.
    std::vector<std::string> startCalls;
    std::vector<std::string> startRecords;
    {
        LogCapture log;
        Start({8, 10});
        startCalls = fake.Calls();
        startRecords = log.Take();
        StopWindows();
    }
    fake.Pad(1).SetAttached(false);
    fake.ClearCalls();
    LogCapture log;
    StartWindow();
    Form1->JoypadWatchTimer->SetInterval(3'600'000);
    ASSERT_EQ(Form1->Input.GetJoystickCount(), 1u);
    log.Take();
    fake.ClearCalls();

    fake.Pad(1).SetAttached(true);
    Notice();

    std::vector<std::string> expectedCalls{"Keyboard.Unacquire", "Keyboard.Release",
                                           "Joypad0.Unacquire", "Joypad0.Release",
                                           "DirectInput.Release"};
    expectedCalls.insert(expectedCalls.end(), startCalls.begin(), startCalls.end());
    EXPECT_EQ(fake.Calls(), expectedCalls);
    EXPECT_EQ(log.Take(), Concat({{Rel(LogCodeKeyboardReleased), Rel(LogCodeJoypadReleased, 0),
                                   Rel(LogCodeDirectInputReleased)},
                                  startRecords}));
    EXPECT_EQ(
        startRecords,
        Concat({KeyboardSetup(), {Init(LogCodeJoypadCount, 2)}, JoypadSetup(0), JoypadSetup(1)}));

    // The keyboard set up again is read by the next capture, like the pads.
    StartCapture();
    fake.Keyboard().SetKey(DIK_SPACE, true);
    Ticks({{4}});
    EXPECT_EQ(Form1->Input.CurrentKeys()[DIK_SPACE], 0x80);
    EXPECT_EQ(Form1->AssignedButtons[0], 4);
}

TEST_F(JoypadChangeTest, WatchRunsFromTheEndOfStartUpAndNeverDuringIt) {
    fake.RaiseDeviceChange();
    AttachPads({8});
    StartWindow();
    EXPECT_TRUE(fake.DeviceChangePending()) << "start-up itself does not ask";
    EXPECT_TRUE(Form1->JoypadWatchTimer->Enabled());
    EXPECT_EQ(Form1->JoypadWatchTimer->Interval(), 500);
}

TEST_F(JoypadChangeTest, NoticeWaitsForAModalBoxToClose) {
    Start({});
    fake.AddPad(8);
    fake.RaiseDeviceChange();
    {
        // Stands for a message box or the About box and its own event loop.
        QDialog modal(Form1);
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        Watch();
        EXPECT_TRUE(fake.DeviceChangePending());
        EXPECT_EQ(Form1->JoypadCount, 0);
        modal.hide();
    }
    Watch();
    EXPECT_EQ(Form1->JoypadCount, 1);
}

TEST_F(JoypadChangeTest, RealTimerTakesTheNotice) {
    AttachPads({});
    StartWindow();
    fake.AddPad(8);
    fake.RaiseDeviceChange();
    ASSERT_TRUE(RunUntil([] { return Form1->JoypadCount == 1; }));
    EXPECT_TRUE(Form1->ShotButtonBox->isEnabled());
}

// --- during a capture ---

struct CaptureEndCase {
    std::string name;
    std::vector<unsigned> padsAtStart;
    bool pageShows;  // during the capture, when the pad goes
    std::vector<unsigned> pulledOut;
    std::vector<unsigned> pluggedIn;
    std::vector<std::string> after;  // the pane's lines after the capture's own
    int joypadCount;
    int entries;
    std::array<int, 6> selected;
    bool autoSettingEnabled;
};
void PrintTo(const CaptureEndCase& c, std::ostream* os) { *os << c.name; }

class CaptureEndTest : public JoypadChangeTest,
                       public ::testing::WithParamInterface<CaptureEndCase> {};

TEST_P(CaptureEndTest, CaptureOfAPadPulledOutEndsAsACancelAndSaysWhy) {
    const CaptureEndCase& c = GetParam();
    Start(c.padsAtStart);
    StartCapture();
    Ticks({{6}, {}, {7}});  // Shot and Bomb captured, not yet shown in the lists
    ASSERT_EQ(Form1->AssignStep, 2);
    if (!c.pageShows) ShowPage(Form1->SoundSheet);
    std::vector<std::string> expected = PaneLines();
    const std::optional<std::string> file = InfBytes();

    Change(c.pulledOut, c.pluggedIn);
    Notice();

    ExpectCapturing(false);
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(PaneLines(), expected);
    EXPECT_EQ(Form1->JoypadCount, c.joypadCount);
    ExpectLists(c.joypadCount > 0, c.entries, c.selected);
    EXPECT_EQ(Form1->AutoSetting->isEnabled(), c.autoSettingEnabled);
    EXPECT_FALSE(Form1->Modified);
    EXPECT_EQ(InfBytes(), file);
    // As after a cancel: a later tick captures nothing, a new start begins anew.
    EXPECT_EQ(Form1->AssignStep, 2);
    if (c.joypadCount > 0) {
        StartCapture();
        Ticks({{2}});
        EXPECT_EQ(Form1->AssignStep, 1);
        EXPECT_EQ(Form1->AssignedButtons[0], 2);
    }
    EXPECT_TRUE(fake.Violations().empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    PulledOut, CaptureEndTest,
    ::testing::Values(
        //             name                               at start  page   out  in
        //             pane after the capture's lines
        //             count entries selected              button
        CaptureEndCase{"OnlyPad",                         {8},      true,  {0}, {},
                       {kCancelled, kDisconnected, kNoJoypad},
                       0,    8,      {0, 1, 2, 3, -1, 5},  false},
        CaptureEndCase{"OnlyPadWhileAnotherPageShows",    {8},      false, {0}, {},
                       {kCancelled, kDisconnected, kNoJoypad},
                       0,    8,      {0, 1, 2, 3, -1, 5},  true},
        CaptureEndCase{"FirstOfTwo",                      {8, 12},  true,  {0}, {},
                       {kCancelled, kDisconnected, CountLine(1), ButtonLine(12)},
                       1,    12,     {0, 1, 2, 3, 11, 5},  true},
        CaptureEndCase{"FirstOfTwoWhileAnotherPageShows", {8, 12},  false, {0}, {},
                       {kCancelled, kDisconnected},
                       1,    12,     {0, 1, 2, 3, 11, 5},  true},
        CaptureEndCase{"SwappedForAnother",               {8},      true,  {0}, {10},
                       {kCancelled, kDisconnected, CountLine(1), ButtonLine(10)},
                       1,    10,     {0, 1, 2, 3, -1, 5},  true}),
    [](const auto& testInfo) { return testInfo.param.name; });
// clang-format on

struct CaptureWaitCase {
    std::string name;
    std::vector<unsigned> padsAtStart;
    std::vector<unsigned> pulledOut;
    std::vector<unsigned> pluggedIn;
    std::vector<std::string> reportAfterTheEnd;
};
void PrintTo(const CaptureWaitCase& c, std::ostream* os) { *os << c.name; }

class CaptureWaitTest : public JoypadChangeTest,
                        public ::testing::WithParamInterface<CaptureWaitCase> {};

TEST_P(CaptureWaitTest, OtherChangesWaitForTheCapturesEnd) {
    const CaptureWaitCase& c = GetParam();
    Start(c.padsAtStart);
    StartCapture();
    Ticks({{6}});
    const std::vector<std::string> lines = PaneLines();
    const auto count = Form1->Input.GetJoystickCount();

    Change(c.pulledOut, c.pluggedIn);
    Notice();
    Watch();  // and a later check without a new notice

    ExpectCapturing(true);
    EXPECT_EQ(PaneLines(), lines);
    EXPECT_EQ(Form1->Input.GetJoystickCount(), count) << "set up again under the capture";
    Ticks({{}, {7}});
    EXPECT_EQ(Form1->AssignStep, 2);

    Click(Form1->AutoSetting);  // the user cancels
    ExpectCapturing(false);
    EXPECT_EQ(PaneLines().back(), kCancelled);
    Watch();  // the next check takes the change over
    EXPECT_EQ(PaneLines(), c.reportAfterTheEnd);
    EXPECT_FALSE(Form1->Modified);
    Watch();
    EXPECT_EQ(PaneLines(), c.reportAfterTheEnd) << "taken over once";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CaptureWaitTest,
    ::testing::Values(
        CaptureWaitCase{"SecondPadPulledOut", {8, 12}, {1}, {}, {CountLine(1), ButtonLine(8)}},
        CaptureWaitCase{"PadPluggedIn", {8}, {}, {10}, {CountLine(2), ButtonLine(8)}},
        CaptureWaitCase{"NoticeWithoutAChange", {8}, {}, {}, {CountLine(1), ButtonLine(8)}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(JoypadChangeTest, CompletedCaptureKeepsItsButtonsThroughTheChangeThatWaited) {
    Start({8});
    StartCapture();
    Ticks({{7}});
    Change({}, {12});
    Notice();
    Ticks({{}, {6}, {}, {5}, {}, {4}, {}, {0}, {}, {1}});
    ExpectCapturing(false);
    EXPECT_EQ(PaneLines().back(), kDone);
    const std::array<int, 6> captured{7, 6, 5, 4, 0, 1};
    EXPECT_EQ(Selections(), captured);
    EXPECT_TRUE(Form1->Modified);

    Watch();
    EXPECT_EQ(Form1->Input.GetJoystickCount(), 2u);
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{CountLine(2), ButtonLine(8)}));
    EXPECT_EQ(Selections(), captured);
    EXPECT_TRUE(Form1->Modified);
    Click(Form1->SaveButton);
    EXPECT_TRUE(Boxes().empty());
    const auto values = InfValues();
    EXPECT_EQ(values.at("SHOT"), "7");
    EXPECT_EQ(values.at("SSHOT"), "0");
    EXPECT_EQ(values.at("PAUSE"), "1");
}

// A first pad whose buttons can no longer be read made the page's report
// withdraw the assignment button while the capture ran, so it could not be
// cancelled. Its going away now ends the capture.
TEST_F(JoypadChangeTest, CaptureLockedByThePagesReportEndsWhenItsPadGoes) {
    Start({8});
    StartCapture();
    fake.Fail(sorvane::fake::Call::GetCapabilities, "Joypad0", E_FAIL);
    ShowPage(Form1->SoundSheet);
    ShowPage(Form1->JoyPadSheet);
    ASSERT_FALSE(Form1->AutoSetting->isEnabled());
    ASSERT_TRUE(Form1->Timer1->Enabled());
    fake.ClearFailures();

    Change({0}, {});
    Notice();
    ExpectCapturing(false);
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{CountLine(1), kFewButtons, kCancelled,
                                                     kDisconnected, kNoJoypad}));
}

}  // namespace
}  // namespace sorvane::ui::test
