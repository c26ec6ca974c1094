// The first joypad live on the joypad page, through the joypad double: which
// function boxes light for the held buttons and how (bold caption in the
// palette's highlight colour, the list inside unchanged), the group caption
// naming the held buttons, everything back as before on release, all of it
// pixel for pixel as that title, font and palette set on the boxes; the poll
// stopped on another page, in an inactive window, during a capture, while a
// message box or a modal window is open and without a usable joypad, and
// taken up again afterwards; a joypad change taken as the watch takes it.
// Never Modified, never a byte of the file.
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/WindowFixture.h"
#include "ui/JoypadFunctions.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

const char kPlainCaption[] = "ボタンの機能設定";

// In function order: Shot 0, Bomb 1, Change 2, Reverse 3, Screenshot 15 (beyond
// a 12-button pad: no selection), Pause 2 (with Change).
const std::vector<std::pair<std::string, std::string>> kStored{{"SHOT", "0"},   {"BOMB", "1"},
                                                               {"CHANGE", "2"}, {"REVERSE", "3"},
                                                               {"PAUSE", "2"},  {"SSHOT", "15"}};
constexpr std::size_t kShot = 0, kBomb = 1, kChange = 2, kReverse = 3, kPause = 5;

/// How a widget looks as far as the live pad may change it.
struct Look {
    QFont font;
    QPalette palette;
    bool ownFont = false;
    bool ownPalette = false;

    static Look Of(const QWidget* widget) {
        return {widget->font(), widget->palette(), widget->testAttribute(Qt::WA_SetFont),
                widget->testAttribute(Qt::WA_SetPalette)};
    }
    bool operator==(const Look& other) const {
        return font == other.font && palette == other.palette && ownFont == other.ownFont &&
               ownPalette == other.ownPalette;
    }
};

class LivePadTest : public WindowTest {
protected:
    /// Starts the window with these pads, active, with the joypad page in front.
    void Start(const std::vector<unsigned>& pads) {
        WriteInf(kStored);
        AttachPads(pads);
        // The looks before the window ever polled: what "as before" means.
        StartWindow();
        Form1->JoypadWatchTimer->SetInterval(3'600'000);
        ActivateWindow();
        for (const auto& function : kJoypadFunctions) {
            boxLooks_.push_back(Look::Of(Form1->*function.box));
            listLooks_.push_back(Look::Of(Form1->*function.list));
        }
        Form1->PageControl1->SetActivePage(Form1->JoyPadSheet);
        // The test ticks itself; the timer only says whether the poll runs.
        Form1->LivePadTimer->SetInterval(3'600'000);
        modified_ = Form1->Modified;
        file_ = InfBytes();
        pane_ = PaneLines();
    }

    static void ActivateWindow() {
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, 60000));
    }

    /// One tick of the live poll, as its timer runs it.
    static void Tick() { Form1->LivePadTimerTimer(Form1->LivePadTimer); }

    /// Joypad 0 holds exactly these buttons (when there is a pad).
    void Hold(const std::vector<unsigned>& buttons) {
        if (fake.PadCount() == 0) return;
        fake.Pad(0).Reset();
        for (unsigned b : buttons) fake.Pad(0).SetButton(b, true);
    }

    /// The boxes of `lit` show lit and no other; every box and every list
    /// keeps the font and palette it had (the light is painted, not set).
    void ExpectLit(const std::vector<std::size_t>& lit) const {
        for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f) {
            SCOPED_TRACE(kJoypadFunctions[f].key);
            EXPECT_EQ(Form1->LivePadLit(f), std::find(lit.begin(), lit.end(), f) != lit.end());
            EXPECT_TRUE(Look::Of(Form1->*kJoypadFunctions[f].box) == boxLooks_[f])
                << "box not as before";
            EXPECT_TRUE(Look::Of(Form1->*kJoypadFunctions[f].list) == listLooks_[f])
                << "list not as before";
        }
    }

    /// Modified, the file and the pane as at the start.
    void ExpectNothingChanged() const {
        EXPECT_EQ(Form1->Modified, modified_);
        EXPECT_EQ(InfBytes(), file_);
    }
    void ExpectPaneUnchanged() const { EXPECT_EQ(PaneLines(), pane_); }

    static std::string Caption() { return U8(Form1->LivePadCaption()); }

private:
    std::vector<Look> boxLooks_;
    std::vector<Look> listLooks_;
    bool modified_ = false;
    std::optional<std::string> file_;
    std::vector<std::string> pane_;
};

// --- what the held buttons show ---

struct HeldCase {
    std::string name;
    std::vector<unsigned> pads;                // button counts
    std::vector<std::vector<unsigned>> ticks;  // joypad 0's buttons at each tick
    std::vector<std::size_t> lit;              // functions lit after the last tick
    std::string caption;
    bool polling;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldButtonsTest : public LivePadTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldButtonsTest, LightTheirBoxesAndNameThemInTheGroupCaption) {
    const HeldCase& c = GetParam();
    Start(c.pads);
    for (const auto& held : c.ticks) {
        Hold(held);
        Tick();
    }
    ExpectLit(c.lit);
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(Form1->LivePadTimer->Enabled(), c.polling);
    ExpectNothingChanged();
    ExpectPaneUnchanged();
    EXPECT_TRUE(fake.Violations().empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldButtonsTest,
    ::testing::Values(
        //       name                     pads  ticks           lit
        //       caption                                                     polling
        HeldCase{"OneButtonOneFunction",  {12}, {{1}},          {kBomb},
                 "ボタンの機能設定　（ボタン2）",                              true},
        HeldCase{"OneButtonTwoFunctions", {12}, {{2}},          {kChange, kPause},
                 "ボタンの機能設定　（ボタン3）",                              true},
        HeldCase{"SeveralButtons",        {12}, {{7, 0, 3}},    {kShot, kReverse},
                 "ボタンの機能設定　（ボタン1・ボタン4・ボタン8）",             true},
        // No list selects button 10 (the Screenshot list has no selection).
        HeldCase{"ButtonNoListSelects",   {12}, {{9}},          {},
                 "ボタンの機能設定　（ボタン10）",                             true},
        HeldCase{"BoundAndUnbound",       {12}, {{11, 1}},      {kBomb},
                 "ボタンの機能設定　（ボタン2・ボタン12）",                     true},
        HeldCase{"Released",              {12}, {{1, 2}, {}},   {},
                 kPlainCaption,                                              true},
        HeldCase{"OneOfTwoReleased",      {12}, {{1, 2}, {2}},  {kChange, kPause},
                 "ボタンの機能設定　（ボタン3）",                              true},
        HeldCase{"NoJoypad",              {},   {{}},           {},
                 kPlainCaption,                                              false},
        HeldCase{"TooFewButtons",         {3},  {{1}},          {},
                 kPlainCaption,                                              false}),
    [](const auto& testInfo) { return testInfo.param.name; });
// clang-format on

TEST_F(LivePadTest, ButtonsOfASecondPadLightNothing) {
    Start({12, 12});
    fake.Pad(1).SetButton(1, true);
    Tick();
    ExpectLit({});
    EXPECT_EQ(Caption(), kPlainCaption);
}

TEST_F(LivePadTest, AListChangedWhileAButtonIsHeldMovesTheLight) {
    Start({12});
    Hold({4});
    Tick();
    ExpectLit({});
    ChooseEntry(Form1->ReverseButtonBox, 4);  // the user's own pick
    Tick();
    ExpectLit({kReverse});
    EXPECT_EQ(Caption(), "ボタンの機能設定　（ボタン5）");
    EXPECT_TRUE(Form1->Modified) << "the pick, not the light";
}

// --- what the player sees, pixel for pixel ---

/// The window as it stands on the screen.
QImage ShownPixels() {
    QCoreApplication::sendPostedEvents();  // the pending repaint
    return Form1->screen()->grabWindow(Form1->winId()).toImage();
}

/// The window painted again as a whole.
QImage RepaintedPixels() {
    Form1->repaint();
    return ShownPixels();
}

/// Sets the look the live view paints the plain way: `caption` as the
/// group's title, and the boxes of `lit` in bold with the highlight as their
/// window-text colour, their lists keeping their own font and colours.
void SetLookOnTheBoxes(const QString& caption, const std::vector<std::size_t>& lit) {
    Form1->GroupBox7->setTitle(caption);
    for (const std::size_t f : lit) {
        QGroupBox* box = Form1->*kJoypadFunctions[f].box;
        QWidget* list = Form1->*kJoypadFunctions[f].list;
        QFont listFont = list->font();
        listFont.setWeight(listFont.weight());
        QPalette listPalette = list->palette();
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            listPalette.setColor(group, QPalette::WindowText,
                                 listPalette.color(group, QPalette::WindowText));
        list->setFont(listFont);
        list->setPalette(listPalette);
        QFont boxFont = box->font();
        boxFont.setBold(true);
        QPalette boxPalette = box->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            boxPalette.setColor(group, QPalette::WindowText,
                                boxPalette.color(group, QPalette::Highlight));
        box->setFont(boxFont);
        box->setPalette(boxPalette);
    }
}

void ResetLookOnTheBoxes(const QString& caption) {
    Form1->GroupBox7->setTitle(caption);
    for (const auto& function : kJoypadFunctions) {
        for (QWidget* widget : {static_cast<QWidget*>(Form1->*function.box),
                                static_cast<QWidget*>(Form1->*function.list)}) {
            widget->setFont(QFont());
            widget->setPalette(QPalette());
        }
    }
}

struct PixelCase {
    std::string name;
    std::vector<unsigned> held;
    std::vector<std::size_t> lit;
    std::string caption;
};
void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

class LivePixelsTest : public LivePadTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(LivePixelsTest, AsTheTitleFontAndPaletteSetOnTheBoxesAndNoStalePixel) {
    const PixelCase& c = GetParam();
    Start({12});
    const QImage plain = RepaintedPixels();
    ASSERT_FALSE(plain.isNull());

    Hold(c.held);
    Tick();
    ExpectLit(c.lit);
    ASSERT_EQ(Caption(), c.caption);
    const QImage shown = ShownPixels();
    const QImage whole = RepaintedPixels();
    EXPECT_FALSE(whole == plain) << "the change does not show";
    EXPECT_TRUE(shown == whole) << "the repaint of the change left pixels behind";

    Hold({});
    Tick();
    EXPECT_TRUE(ShownPixels() == plain) << "not back as before";

    const QString ownCaption = Form1->GroupBox7->title();
    SetLookOnTheBoxes(QString::fromStdString(c.caption), c.lit);
    EXPECT_TRUE(RepaintedPixels() == whole) << "the painted look differs from the boxes' own";
    ResetLookOnTheBoxes(ownCaption);
    EXPECT_TRUE(RepaintedPixels() == plain);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, LivePixelsTest,
    ::testing::Values(
        PixelCase{"OneBox",              {1},       {kBomb},
                  "ボタンの機能設定　（ボタン2）"},
        PixelCase{"TwoBoxesOneButton",   {2},       {kChange, kPause},
                  "ボタンの機能設定　（ボタン3）"},
        PixelCase{"CaptionOnly",         {9},       {},
                  "ボタンの機能設定　（ボタン10）"},
        // Wider than the group: cut off at its edge as a title would be.
        PixelCase{"EveryBoxLongCaption", {0, 1, 2, 3, 7, 9, 10, 11},
                  {kShot, kBomb, kChange, kReverse, kPause},
                  "ボタンの機能設定　（ボタン1・ボタン2・ボタン3・ボタン4・ボタン8・ボタン10・"
                  "ボタン11・ボタン12）"}),
    [](const auto& testInfo) { return testInfo.param.name; });
// clang-format on

// The box under the group's caption lights while the caption stays: the
// group repaints for the box alone.
TEST_F(LivePadTest, ABoxLitUnderAnUnchangedCaptionLeavesNoPixelBehind) {
    Start({12});
    Hold({4});
    Tick();
    const QImage held = ShownPixels();
    ChooseEntry(Form1->ShotButtonBox, 4);
    ShownPixels();
    Tick();
    ExpectLit({kShot});
    ASSERT_EQ(Caption(), "ボタンの機能設定　（ボタン5）");
    const QImage shown = ShownPixels();
    EXPECT_FALSE(shown == held) << "the light does not show";
    EXPECT_TRUE(shown == RepaintedPixels()) << "the repaint of the change left pixels behind";
}

// --- when the poll stops ---

enum class Stop { OtherPage, Inactive, Capture, MessageBox, ModalWindow };

struct StopCase {
    std::string name;
    Stop stop;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class PollStopsTest : public LivePadTest, public ::testing::WithParamInterface<StopCase> {
protected:
    /// Brings the window into the state of `stop`, runs `check` there, and
    /// leaves it again as the user would.
    void WhileStopped(Stop stop, const std::function<void()>& check) {
        switch (stop) {
            case Stop::OtherPage:
                Form1->PageControl1->SetActivePage(Form1->SoundSheet);
                check();
                Form1->PageControl1->SetActivePage(Form1->JoyPadSheet);
                break;
            case Stop::Inactive: {
                // The player goes to another window (the game).
                QWidget game;
                game.show();
                game.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&game, 60000));
                ASSERT_FALSE(Form1->isActiveWindow());
                check();
                game.hide();
                ActivateWindow();
                break;
            }
            case Stop::Capture:
                Click(Form1->AutoSetting);
                ASSERT_TRUE(Form1->Timer1->Enabled());
                Form1->Timer1->SetInterval(3'600'000);
                check();
                Click(Form1->AutoSetting);  // cancelled
                ASSERT_FALSE(Form1->Timer1->Enabled());
                break;
            case Stop::MessageBox: {
                // Change and Pause share button 3: saving asks first.
                bool asked = false;
                const MessageBoxHook previous =
                    SetMessageBoxHook([&](const QString&, const QString&, int) {
                        asked = true;
                        check();
                        return IDNO;
                    });
                Click(Form1->SaveButton);
                SetMessageBoxHook(previous);
                ASSERT_TRUE(asked);
                break;
            }
            case Stop::ModalWindow: {
                // Stands for the About box, or a box shown for real, with its own loop.
                QDialog modal(Form1);
                modal.setWindowModality(Qt::ApplicationModal);
                modal.show();
                ASSERT_NE(QApplication::activeModalWidget(), nullptr);
                check();
                modal.hide();
                if (!Form1->isActiveWindow()) ActivateWindow();
                break;
            }
        }
    }
};

TEST_P(PollStopsTest, LightGoesOutNothingIsReadAndThePollResumesAfterwards) {
    Start({12});
    Hold({2});
    Tick();
    ExpectLit({kChange, kPause});
    ASSERT_TRUE(Form1->LivePadTimer->Enabled());

    WhileStopped(GetParam().stop, [&] {
        fake.ClearCalls();
        Tick();
        EXPECT_TRUE(fake.CallsTo("Joypad0").empty()) << "polled while stopped";
        ExpectLit({});
        EXPECT_EQ(Caption(), kPlainCaption);
        // A box or modal window keeps the timer (it cannot be told when the
        // answer comes); the rest stop it.
        const Stop stop = GetParam().stop;
        if (stop != Stop::MessageBox && stop != Stop::ModalWindow) {
            EXPECT_FALSE(Form1->LivePadTimer->Enabled());
        }
    });

    EXPECT_TRUE(Form1->LivePadTimer->Enabled());
    Tick();
    ExpectLit({kChange, kPause});
    EXPECT_EQ(Caption(), "ボタンの機能設定　（ボタン3）");
    ExpectNothingChanged();
    EXPECT_TRUE(fake.Violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PollStopsTest,
                         ::testing::Values(StopCase{"OtherPage", Stop::OtherPage},
                                           StopCase{"WindowInactive", Stop::Inactive},
                                           StopCase{"DuringACapture", Stop::Capture},
                                           StopCase{"MessageBoxOpen", Stop::MessageBox},
                                           StopCase{"ModalWindowOpen", Stop::ModalWindow}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(LivePadTest, CaptureTakesAButtonHeldUnderTheLightAsItWouldWithout) {
    Start({12});
    Hold({2});
    Tick();
    Click(Form1->AutoSetting);
    Form1->Timer1Timer(Form1->Timer1);
    EXPECT_EQ(Form1->AssignStep, 1);
    EXPECT_EQ(Form1->AssignedButtons[0], 2);
}

// --- joypads plugged in or pulled out ---

TEST_F(LivePadTest, LightFollowsTheNewFirstJoypadOrGoesOut) {
    Start({12, 8});
    Hold({2});
    fake.Pad(1).SetButton(0, true);
    Tick();
    ExpectLit({kChange, kPause});

    // The first pad goes: the second one becomes joypad 0.
    fake.Pad(0).SetAttached(false);
    fake.RaiseDeviceChange();
    Form1->JoypadWatchTimerTimer(Form1->JoypadWatchTimer);
    ExpectLit({});
    EXPECT_EQ(Caption(), kPlainCaption);
    EXPECT_TRUE(Form1->LivePadTimer->Enabled());
    Tick();
    ExpectLit({kShot});
    EXPECT_EQ(Caption(), "ボタンの機能設定　（ボタン1）");

    // The last pad goes: nothing to poll.
    fake.Pad(1).SetAttached(false);
    fake.RaiseDeviceChange();
    Form1->JoypadWatchTimerTimer(Form1->JoypadWatchTimer);
    ExpectLit({});
    EXPECT_EQ(Caption(), kPlainCaption);
    EXPECT_FALSE(Form1->LivePadTimer->Enabled());
    ExpectNothingChanged();
}

TEST_F(LivePadTest, RealTimerRunsOnlyWhileThePageShowsInTheActiveWindow) {
    Start({12});
    Form1->LivePadTimer->SetInterval(50);
    EXPECT_EQ(Form1->LivePadTimer->Interval(), 50);
    Hold({1});
    ASSERT_TRUE(RunUntil([] { return Form1->LivePadLit(kBomb); }));
    Form1->PageControl1->SetActivePage(Form1->EnvSheet);
    EXPECT_FALSE(Form1->LivePadTimer->Enabled());
    EXPECT_FALSE(Form1->LivePadLit(kBomb));
}

}  // namespace
}  // namespace sorvane::ui::test
