// Track bar, drop-down list, page control, memo and timer: which changes run
// the handlers, and the states the windows rely on.
#include <gtest/gtest.h>

#include <ostream>

#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTimer.h"
#include "platform/vcl/TTrackBar.h"

namespace {

// --- Track bar -------------------------------------------------------------

struct Bar {
    Bar() {
        bar.setRange(0, 128);
        bar.setSingleStep(1);
        bar.setPageStep(2);
        bar.OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, &bar);
            ++changes;
        };
    }
    TTrackBar bar;
    int changes = 0;
};

struct PositionCase {
    const char* name;
    int start;
    int set;
    int expected;
    int expectedChanges;
};

// Parameterised tests are listed under the case's name.
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class TrackBarPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(TrackBarPositionTest, ClampsAndChangesOnlyOnARealChange) {
    const PositionCase& c = GetParam();
    Bar b;
    b.bar.SetPosition(c.start);
    b.changes = 0;

    b.bar.SetPosition(c.set);

    EXPECT_EQ(b.bar.Position(), c.expected);
    EXPECT_EQ(b.changes, c.expectedChanges);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackBarPositionTest,
                         ::testing::Values(PositionCase{"Changed", 0, 64, 64, 1},
                                           PositionCase{"Unchanged", 64, 64, 64, 0},
                                           PositionCase{"AboveClamps", 0, 500, 128, 1},
                                           PositionCase{"AboveAtMaximumIsUnchanged", 128, 129, 128,
                                                        0},
                                           PositionCase{"BelowAtMinimumIsUnchanged", 0, -3, 0, 0},
                                           PositionCase{"BelowClamps", 10, -3, 0, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TrackBarTest, KeysMoveByLineAndPageStepAndChangeEachTime) {
    Bar b;
    b.bar.SetPosition(10);
    b.changes = 0;
    QTest::keyClick(&b.bar, Qt::Key_Right);
    EXPECT_EQ(b.bar.Position(), 11);
    QTest::keyClick(&b.bar, Qt::Key_PageUp);
    EXPECT_EQ(b.bar.Position(), 13);
    EXPECT_EQ(b.changes, 2);
    QTest::keyClick(&b.bar, Qt::Key_End);
    QTest::keyClick(&b.bar, Qt::Key_Right);  // already at the end: no change
    EXPECT_EQ(b.bar.Position(), 128);
    EXPECT_EQ(b.changes, 3);
}

// --- Drop-down list --------------------------------------------------------

struct List {
    List() {
        for (const char* text : {"ボタン１", "ボタン２", "ボタン３"})
            list.addItem(QString::fromUtf8(text));
        list.OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, &list);
            ++changes;
        };
    }
    TComboBox list;
    int changes = 0;
};

TEST(ComboBoxTest, ProgramSelectionsAndClearingRunNothing) {
    List l;
    EXPECT_FALSE(l.list.isEditable());
    l.list.SetItemIndex(2);
    EXPECT_EQ(l.list.ItemIndex(), 2);
    l.list.SetItemIndex(3);
    EXPECT_EQ(l.list.ItemIndex(), -1);
    l.list.SetItemIndex(1);
    l.list.SetItemIndex(-7);
    EXPECT_EQ(l.list.ItemIndex(), -1);
    l.list.SetItemIndex(0);
    l.list.clear();
    EXPECT_EQ(l.list.count(), 0);
    EXPECT_EQ(l.list.ItemIndex(), -1);
    l.list.addItem(QStringLiteral("x"));
    EXPECT_EQ(l.changes, 0);
}

TEST(ComboBoxTest, UsersChoiceWithTheKeysRunsOnChange) {
    List l;
    l.list.SetItemIndex(0);
    l.list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l.list, 60000));
    QTest::keyClick(&l.list, Qt::Key_Down);
    EXPECT_EQ(l.list.ItemIndex(), 1);
    EXPECT_EQ(l.changes, 1);
}

// --- Page control ----------------------------------------------------------

class PageControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            pages[i] = new TTabSheet;
            pages[i]->OnShow = [this, i](TObject* sender) {
                EXPECT_EQ(sender, pages[i]);
                ++shows[i];
            };
            control.addTab(pages[i], QStringLiteral("page %1").arg(i));
        }
        // The last page stays in the control without a tab, like a page for
        // developers only.
        control.SetTabVisible(pages[3], false);
        control.resize(300, 200);
    }

    void Show() {
        control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control, 60000));
    }

    TPageControl control;
    TTabSheet* pages[4] = {};
    int shows[4] = {};
};

TEST_F(PageControlTest, OnShowRunsWhenTheWindowShowsAndAtEachSwitchToThePage) {
    Show();
    EXPECT_EQ(control.ActivePage(), pages[0]);
    EXPECT_EQ(shows[0], 1);
    EXPECT_EQ(shows[1], 0);

    control.SetActivePage(pages[1]);
    control.SetActivePage(pages[0]);
    control.SetActivePage(pages[1]);
    EXPECT_EQ(shows[0], 2);
    EXPECT_EQ(shows[1], 2);
    EXPECT_EQ(shows[2], 0);
    EXPECT_EQ(shows[3], 0);
}

TEST_F(PageControlTest, PageWithAHiddenTabIsNeverSelected) {
    Show();
    control.SetActivePage(pages[3]);
    EXPECT_EQ(control.ActivePage(), pages[0]);

    // Ctrl+Tab on a page and the arrow keys on the tab bar cycle over the
    // visible tabs only.
    for (int round = 0; round < 6; ++round) {
        QWidget* focus = control.currentWidget();
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_NE(control.ActivePage(), pages[3]) << "round " << round;
    }
    QTabBar* bar = control.tabBar();
    for (int round = 0; round < 6; ++round) {
        QTest::keyClick(bar, Qt::Key_Right);
        EXPECT_NE(control.ActivePage(), pages[3]) << "right " << round;
    }
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(control.ActivePage(), pages[2]);
    EXPECT_EQ(shows[3], 0);
    EXPECT_GT(shows[1], 0) << "the keys did switch pages";
}

TEST_F(PageControlTest, HidingTheActivePagesTabMovesTheSelection) {
    control.SetActivePage(pages[1]);
    control.SetTabVisible(pages[1], false);
    EXPECT_NE(control.ActivePage(), pages[1]);
    control.SetTabVisible(pages[1], true);
    control.SetActivePage(pages[1]);
    EXPECT_EQ(control.ActivePage(), pages[1]);
}

// --- Memo ------------------------------------------------------------------

TEST(MemoTest, KeepsLinesAsAppendedAndRendersLineFeedsAsBreaks) {
    QWidget parent;
    auto* memo = new TMemo(&parent);
    memo->Append(QStringLiteral("first"));
    memo->Append(QStringLiteral("second\nthird"));
    memo->Append(QString());

    EXPECT_EQ(memo->Lines(),
              (QStringList{QStringLiteral("first"), QStringLiteral("second\nthird"), QString()}));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("first\nsecond\nthird\n"));
    EXPECT_EQ(memo->blockCount(), 4);

    memo->Clear();
    EXPECT_TRUE(memo->Lines().isEmpty());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    memo->Append(QStringLiteral("again"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("again"));
}

TEST(MemoTest, ReadOnlyWithScrollBarAndTheParentsBackground) {
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    parent.setPalette(palette);
    auto* memo = new TMemo(&parent);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));

    // The parent's colour changing later is followed too.
    palette.setColor(QPalette::Window, QColor(0x65, 0x43, 0x21));
    parent.setPalette(palette);
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(0x65, 0x43, 0x21));
}

TEST(MemoTest, UserCannotTypeIntoIt) {
    TMemo memo;
    memo.Append(QStringLiteral("line"));
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo, 60000));
    QTest::keyClicks(&memo, QStringLiteral("typed"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("line"));
}

TEST(MemoTest, AppendingScrollsTheNewLineIntoView) {
    TMemo memo;
    memo.resize(200, 60);
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo, 60000));
    for (int i = 0; i < 40; ++i) memo.Append(QStringLiteral("line %1").arg(i));
    QScrollBar* bar = memo.verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// --- Timer -----------------------------------------------------------------

// Runs the event loop until a probe timer three times the tested interval has
// fired: a timer that could tick has then had its turns, however late the
// machine runs, without a fixed sleep.
void LetTimersRun() {
    bool fired = false;
    const QObject probe;
    QTimer::singleShot(15, &probe, [&] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, 60000));
}

TEST(TimerTest, TicksOnlyWhileEnabledWithAPositiveInterval) {
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    };
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);

    timer.SetInterval(5);
    LetTimersRun();
    EXPECT_EQ(ticks, 0) << "ticked while disabled";

    timer.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 60000));

    timer.SetEnabled(false);
    const int stoppedAt = ticks;
    LetTimersRun();
    EXPECT_EQ(ticks, stoppedAt);

    timer.SetInterval(0);
    timer.SetEnabled(true);
    LetTimersRun();
    EXPECT_EQ(ticks, stoppedAt) << "ticked with interval 0";
}

}  // namespace
