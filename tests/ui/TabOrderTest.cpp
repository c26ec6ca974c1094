// The Tab key walks each page's controls in the order the window describes,
// a radio group being one stop (its marked item), then the buttons below the
// pages and the message pane, and back to the page tabs.
#include <QApplication>
#include <QTabBar>
#include <QTest>

#include "platform/vcl/TRadioGroup.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

// The control of the description that holds the focus: a radio group for
// one of its items, the page control for its tab strip.
std::string FocusedControl() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return "(none)";
    if (auto* group = qobject_cast<TRadioGroup*>(focus->parentWidget())) {
        const bool marked = group->Button(group->ItemIndex()) == focus;
        return U8(group->objectName()) + (marked ? "" : " (an item not marked)");
    }
    if (qobject_cast<QTabBar*>(focus) != nullptr) return U8(focus->parentWidget()->objectName());
    return U8(focus->objectName());
}

struct TabCase {
    const char* name;
    TTabSheet* Ui_TForm1::*page;
    std::vector<std::string> order;  // the page's own stops
};
void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class TabOrderTest : public WindowTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrderTest, FollowsTheDescribedOrder) {
    AttachPads({10});  // the lists are enabled only with a usable pad
    StartWindow();
    QApplication::setActiveWindow(Form1);
    ShowPageOf(Form1->*GetParam().page);
    // Start on the page tabs, where the window's own order begins.
    Form1->PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(FocusedControl(), "PageControl1");

    std::vector<std::string> expected = GetParam().order;
    for (const char* below :
         {"SaveButton", "InitializeButton", "CloseButton", "MessageWindow", "PageControl1"})
        expected.push_back(below);
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(FocusedControl());
    }
    EXPECT_EQ(visited, expected);

    // Shift+Tab walks the same stops backwards.
    std::vector<std::string> back;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        back.push_back(FocusedControl());
    }
    std::vector<std::string> reversed(expected.rbegin() + 1, expected.rend());
    reversed.push_back("PageControl1");
    EXPECT_EQ(back, reversed);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TabOrderTest,
    ::testing::Values(
        TabCase{"Window",
                &Ui_TForm1::EnvSheet,
                {"AntiAliasSetting", "FPSViewSetting", "ScreenShotSwitch", "FrameSkipSetting",
                 "WindowSetting", "ViewCapsuleCountSetting"}},
        TabCase{"Input",
                &Ui_TForm1::JoyPadSheet,
                {"ShotButtonBox", "BombButtonBox", "ChangeButtonBox", "PauseButtonBox",
                 "ReverseButtonBox", "ScreenShotButtonBox", "ControlSettingGroup", "AutoSetting"}},
        TabCase{
            "Sound", &Ui_TForm1::SoundSheet, {"MusicVolumeBar", "SEVolumeBar", "TalkVoiceSetting"}},
        TabCase{"Other", &Ui_TForm1::TabSheet1, {"StartupDialogSetting"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace sorvane::ui::test
