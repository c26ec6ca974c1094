// The Tab key walks each page's controls in the order the window describes,
// a radio group being one stop (its marked item), then the buttons below the
// pages and the message pane, and back to the page tabs.
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vcl/TRadioGroup.h"
#include "platform/vcl/TTabSheet.h"
#include "settings/GameSettings.h"
#include "tests/ui/WindowFixture.h"
#include "ui/SettingControls.h"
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

// The tab stops of the window description, in its order.
std::vector<std::string> DescribedTabStops() {
    std::ifstream file(SORVANE_WINDOW_DESCRIPTION);
    EXPECT_TRUE(file.is_open()) << SORVANE_WINDOW_DESCRIPTION;
    const std::string open = "<tabstop>";
    const std::string close = "</tabstop>";
    std::vector<std::string> stops;
    for (std::string line; std::getline(file, line);) {
        const std::size_t from = line.find(open);
        const std::size_t to = line.find(close);
        if (from == std::string::npos || to == std::string::npos) continue;
        stops.push_back(line.substr(from + open.size(), to - from - open.size()));
    }
    return stops;
}

// The page's stops: the case's own, and the control of every setting row
// they do not name that sits on the page and takes the focus, placed after
// the nearest stop before it in the window description. A setting added
// later thus needs no new list here, yet its place in the order is checked.
std::vector<std::string> PageStops(const TabCase& c) {
    const TTabSheet* page = Form1->*c.page;
    const std::vector<std::string> described = DescribedTabStops();
    std::vector<std::string> order = c.order;
    for (const GameSettingField& row : kGameSettingFields) {
        QWidget* control = ControlOf(*Form1, row);
        if (control == nullptr || !page->isAncestorOf(control) || !control->isEnabled() ||
            !control->isVisibleTo(page) ||
            std::find(order.begin(), order.end(), row.control) != order.end())
            continue;
        const auto at = std::find(described.begin(), described.end(), row.control);
        if (at == described.end()) {
            ADD_FAILURE() << row.control << " is not among the window description's tab stops";
            continue;
        }
        auto place = order.begin();
        for (auto before = described.begin(); before != at; ++before) {
            const auto known = std::find(order.begin(), order.end(), *before);
            if (known != order.end()) place = known + 1;
        }
        order.insert(place, row.control);
    }
    return order;
}
void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class TabOrderTest : public WindowTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrderTest, FollowsTheDescribedOrder) {
    AttachPads({10});  // the lists are enabled only with a usable pad
    StartWindow();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, 60000));
    ShowPageOf(Form1->*GetParam().page);
    // Start on the page tabs, where the window's own order begins.
    Form1->PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(FocusedControl(), "PageControl1");

    std::vector<std::string> expected = PageStops(GetParam());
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
    ::testing::Values(TabCase{"Window",
                              &Ui_TForm1::EnvSheet,
                              {"AntiAliasSetting", "FPSViewSetting", "ScreenShotSwitch",
                               "FrameSkipSetting", "WindowSetting", "ViewCapsuleCountSetting"}},
                      TabCase{"Input",
                              &Ui_TForm1::JoyPadSheet,
                              {"ShotButtonBox", "BombButtonBox", "ChangeButtonBox",
                               "PauseButtonBox", "ReverseButtonBox", "ScreenShotButtonBox",
                               "ControlSettingGroup", "AutoSetting", "RuntimeChoiceBox"}},
                      TabCase{"Sound",
                              &Ui_TForm1::SoundSheet,
                              {"MusicVolumeBar", "SEVolumeBar", "TalkVoiceSetting"}},
                      TabCase{"Other", &Ui_TForm1::TabSheet1, {"StartupDialogSetting"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace sorvane::ui::test
