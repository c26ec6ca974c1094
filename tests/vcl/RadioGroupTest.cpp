// Radio group: which index changes run OnClick (program and user), the
// unmarked state, and the item layout at the sizes the windows use.
#include <gtest/gtest.h>

#include <ostream>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "platform/vcl/TRadioGroup.h"

namespace {

// The font the windows use: a 12-pixel Japanese Gothic.
QFont WindowFont() {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    return font;
}

struct Group {
    explicit Group(int items, int marked = 0) {
        QStringList texts;
        for (int i = 0; i < items; ++i) texts << QStringLiteral("item %1").arg(i);
        group.setFont(WindowFont());
        group.setTitle(QStringLiteral("group"));
        group.setGeometry(0, 0, 185, 97);
        group.setItems(texts);
        group.setDeferredItemIndex(marked);
        group.OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, &group);
            ++clicks;
            indexSeenByHandler = group.ItemIndex();
        };
    }

    int Checked() const {
        int checked = -1;
        for (int i = 0; i < static_cast<int>(group.items().size()); ++i) {
            if (group.Button(i)->isChecked()) {
                EXPECT_EQ(checked, -1) << "two items marked";
                checked = i;
            }
        }
        return checked;
    }

    TRadioGroup group;
    int clicks = 0;
    int indexSeenByHandler = -2;
};

struct ProgramCase {
    const char* name;
    int start;
    int set;
    int expectedIndex;
    int expectedClicks;
};

// Parameterised tests are listed under the case's name.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class RadioGroupProgramTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(RadioGroupProgramTest, ClampsMovesTheMarkAndClicksOnlyOnAChange) {
    const ProgramCase& c = GetParam();
    Group g(3, c.start);
    ASSERT_EQ(g.group.ItemIndex(), c.start);

    g.group.SetItemIndex(c.set);

    EXPECT_EQ(g.group.ItemIndex(), c.expectedIndex);
    EXPECT_EQ(g.Checked(), c.expectedIndex);
    EXPECT_EQ(g.clicks, c.expectedClicks);
    if (c.expectedClicks > 0) {
        EXPECT_EQ(g.indexSeenByHandler, c.expectedIndex);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RadioGroupProgramTest,
                         ::testing::Values(ProgramCase{"Changed", 0, 2, 2, 1},
                                           ProgramCase{"Unchanged", 1, 1, 1, 0},
                                           ProgramCase{"AboveRangeClampsToLast", 0, 7, 2, 1},
                                           ProgramCase{"AboveRangeOnLastIsUnchanged", 2, 99, 2, 0},
                                           ProgramCase{"BelowRangeClampsToNothing", 1, -5, -1, 0},
                                           ProgramCase{"MinusOneUnmarksSilently", 1, -1, -1, 0},
                                           ProgramCase{"FromNothingToFirst", -1, 0, 0, 1},
                                           ProgramCase{"NothingStaysNothing", -1, -1, -1, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

class RadioGroupUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        g = std::make_unique<Group>(3, 0);
        g->group.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g->group, 60000));
    }
    std::unique_ptr<Group> g;
};

TEST_F(RadioGroupUserTest, ClickOnAnotherItemMarksItAndClicks) {
    QTest::mouseClick(g->group.Button(2), Qt::LeftButton);
    EXPECT_EQ(g->group.ItemIndex(), 2);
    EXPECT_EQ(g->Checked(), 2);
    EXPECT_EQ(g->clicks, 1);
    EXPECT_EQ(g->indexSeenByHandler, 2);
}

TEST_F(RadioGroupUserTest, ClickOnTheMarkedItemRunsNothing) {
    QTest::mouseClick(g->group.Button(0), Qt::LeftButton);
    EXPECT_EQ(g->group.ItemIndex(), 0);
    EXPECT_EQ(g->Checked(), 0);
    EXPECT_EQ(g->clicks, 0);
}

TEST_F(RadioGroupUserTest, ArrowKeyMovesTheMarkAsAChoice) {
    g->group.Button(0)->setFocus();
    QTest::keyClick(g->group.Button(0), Qt::Key_Down);
    EXPECT_EQ(g->group.ItemIndex(), 1);
    EXPECT_EQ(g->Checked(), 1);
    EXPECT_EQ(g->clicks, 1);
}

TEST_F(RadioGroupUserTest, ClickAfterUnmarkingMarksAgain) {
    g->group.SetItemIndex(-1);
    QTest::mouseClick(g->group.Button(0), Qt::LeftButton);
    EXPECT_EQ(g->group.ItemIndex(), 0);
    EXPECT_EQ(g->Checked(), 0);
    EXPECT_EQ(g->clicks, 1);
}

TEST(RadioGroupTest, IndexFromTheDescriptionBeforeItsItemsIsApplied) {
    TRadioGroup group;
    group.setDeferredItemIndex(1);
    group.setItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_TRUE(group.Button(1)->isChecked());
}

TEST(RadioGroupTest, NewItemsKeepTheMarkOnlyWhereItStillExists) {
    Group g(3, 2);
    g.group.setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(g.group.ItemIndex(), 2);
    EXPECT_EQ(g.Checked(), 2);
    g.group.setItems({QStringLiteral("a")});
    EXPECT_EQ(g.group.ItemIndex(), -1);
    EXPECT_EQ(g.Checked(), -1);
    EXPECT_EQ(g.clicks, 0);
    EXPECT_EQ(g.group.Button(1), nullptr);
}

TEST(RadioGroupTest, HintCoversTheFrameAndEveryItemAlsoAfterNewItems) {
    TRadioGroup group;
    group.SetHint(QStringLiteral("first line\nsecond line"));
    group.setItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(group.toolTip(), QStringLiteral("first line\nsecond line"));
    for (int i = 0; i < static_cast<int>(group.items().size()); ++i) {
        EXPECT_EQ(group.Button(i)->toolTip(), group.toolTip());
    }
}

// The Tab key stops once at a group, on its marked item, in the place the
// order gives the group (not where its items were created).
TEST(RadioGroupTest, TabStopsOnceAtTheMarkedItemInTheGroupsPlace) {
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    auto* first = new TRadioGroup(&window);
    auto* second = new TRadioGroup(&window);
    auto* after = new QPushButton(QStringLiteral("after"), &window);
    for (TRadioGroup* group : {first, second})
        group->setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    first->SetItemIndex(1);
    second->SetItemIndex(0);
    QWidget::setTabOrder(before, second);
    QWidget::setTabOrder(second, first);
    QWidget::setTabOrder(first, after);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60000));
    before->setFocus(Qt::TabFocusReason);

    auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(tab(), second->Button(0));
    EXPECT_EQ(tab(), first->Button(1));
    EXPECT_EQ(tab(), after);

    // The stop follows the mark, whoever moves it.
    QTest::mouseClick(second->Button(2), Qt::LeftButton);
    first->SetItemIndex(0);
    before->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tab(), second->Button(2));
    EXPECT_EQ(tab(), first->Button(0));
    EXPECT_EQ(tab(), after);
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), first->Button(0));

    // Nothing marked: still one stop, on the first item.
    second->SetItemIndex(-1);
    before->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tab(), second->Button(0));
    EXPECT_EQ(tab(), first->Button(0));
}

struct LayoutCase {
    const char* name;
    int width;
    int height;
    int columns;
    QStringList items;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RadioGroupLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Every item lies inside the frame below the caption, rows do not overlap, the
// items fill the rows left to right, and each is tall enough for its text.
TEST_P(RadioGroupLayoutTest, ItemsAreReadableInsideTheFrame) {
    const LayoutCase& c = GetParam();
    TRadioGroup group;
    group.setFont(WindowFont());
    group.setTitle(QStringLiteral("キャプション"));
    group.setGeometry(0, 0, c.width, c.height);
    group.setItems(c.items);
    group.setColumns(c.columns);
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group, 60000));

    const int textHeight = QFontMetrics(group.font()).height();
    const QRect frame = group.contentsRect();
    for (int i = 0; i < static_cast<int>(group.items().size()); ++i) {
        const QRect item = group.Button(i)->geometry();
        SCOPED_TRACE(i);
        EXPECT_TRUE(frame.contains(item)) << "outside the frame";
        EXPECT_GE(item.top(), textHeight - 2) << "over the caption";
        EXPECT_GE(item.height(), textHeight);
        if (i % c.columns != 0) {
            const QRect left = group.Button(i - 1)->geometry();
            EXPECT_EQ(item.top(), left.top());
            EXPECT_GE(item.left(), left.right());
        }
        if (i >= c.columns) {
            EXPECT_GT(item.top(), group.Button(i - c.columns)->geometry().bottom());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, RadioGroupLayoutTest,
    ::testing::Values(
        LayoutCase{"TwoRows",
                   185,
                   65,
                   1,
                   {QStringLiteral("ウィンドウモード"), QStringLiteral("フルスクリーンモード")}},
        LayoutCase{"ThreeRows",
                   185,
                   81,
                   1,
                   {QStringLiteral("60fps(フレームスキップ無し)"),
                    QStringLiteral("30fps（１フレームスキップ）"),
                    QStringLiteral("20fps（２フレームスキップ）")}},
        LayoutCase{"FourRows",
                   185,
                   97,
                   1,
                   {QStringLiteral("無し"), QStringLiteral("有り（BMPファイル保存）"),
                    QStringLiteral("有り（PNGファイル保存）"),
                    QStringLiteral("有り（JPEGファイル保存）")}},
        LayoutCase{"TwoColumns", 185, 41, 2, {QStringLiteral("無し"), QStringLiteral("有り")}},
        LayoutCase{"TwoColumnsTwoRows",
                   185,
                   81,
                   2,
                   {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
