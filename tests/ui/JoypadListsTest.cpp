// Joypad detection at start-up and the six function lists: which first joypad
// counts as usable, what the lists hold and select, and the duplicate check.
#include <array>
#include <utility>

#include "tests/ui/WindowFixture.h"
#include "ui/HInstance.h"
#include "ui/JoypadFunctions.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

const char kNoJoypad[] = "ジョイパッドを検出できませんでした。";
const char kFewButtons[] = "４ボタン未満のジョイパッドを検出しました。\n正常なプレイは望めません。";

struct DetectionCase {
    const char* name;
    std::vector<unsigned> pads;
    int joypadCount;
    std::vector<std::string> pane;
    int entries;                  // entries of every list
    std::array<int, 6> selected;  // per function, with the default settings
};
void PrintTo(const DetectionCase& c, std::ostream* os) { *os << c.name; }

class DetectionTest : public WindowTest, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(DetectionTest, SetsCountFillsListsAndReports) {
    const DetectionCase& c = GetParam();
    AttachPads(c.pads);
    StartWindow();
    EXPECT_EQ(Form1->JoypadCount, c.joypadCount);
    EXPECT_EQ(PaneLines(), c.pane);
    EXPECT_EQ(fake.LastCreateInstance(), HInstance());
    for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f) {
        TComboBox* list = Form1->*kJoypadFunctions[f].list;
        SCOPED_TRACE(kJoypadFunctions[f].key);
        EXPECT_EQ(list->isEnabled(), c.joypadCount > 0);
        ASSERT_EQ(list->count(), c.entries);
        EXPECT_EQ(list->ItemIndex(), c.selected[f]);
        if (c.joypadCount > 0) {
            EXPECT_EQ(U8(list->itemText(0)), "ボタン1");
            EXPECT_EQ(U8(list->itemText(c.entries - 1)), "ボタン" + std::to_string(c.entries));
        } else {
            EXPECT_EQ(U8(list->currentText()), "ボタン０");  // the description's entries
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pads, DetectionTest,
    ::testing::Values(DetectionCase{"NoPad", {}, 0, {kNoJoypad}, 3, {0, 0, 0, 0, 0, 0}},
                      DetectionCase{"ThreeButtons", {3}, 0, {kFewButtons}, 3, {0, 0, 0, 0, 0, 0}},
                      DetectionCase{
                          "FirstOfTwoTooSmall", {3, 12}, 0, {kFewButtons}, 3, {0, 0, 0, 0, 0, 0}},
                      // Defaults are buttons 0..5; a 4-button pad has no 4 and 5.
                      DetectionCase{"FourButtons", {4}, 1, {}, 4, {0, 1, 2, 3, -1, -1}},
                      DetectionCase{"TenButtons", {10}, 1, {}, 10, {0, 1, 2, 3, 5, 4}},
                      DetectionCase{"TwoPads", {10, 4}, 2, {}, 10, {0, 1, 2, 3, 5, 4}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WindowTest, StoredButtonsOutsideThePadLeaveTheirListsEmpty) {
    AttachPads({10});
    WriteInf({{"SHOT", "9"},
              {"BOMB", "10"},
              {"CHANGE", "-1"},
              {"REVERSE", "0"},
              {"PAUSE", "7"},
              {"SSHOT", "8"}});
    StartWindow();
    EXPECT_EQ(Form1->ShotButtonBox->ItemIndex(), 9);
    EXPECT_EQ(Form1->BombButtonBox->ItemIndex(), -1);
    EXPECT_EQ(Form1->ChangeButtonBox->ItemIndex(), -1);
    EXPECT_EQ(Form1->ReverseButtonBox->ItemIndex(), 0);
    EXPECT_EQ(Form1->PauseButtonBox->ItemIndex(), 7);
    EXPECT_EQ(Form1->ScreenShotButtonBox->ItemIndex(), 8);
    EXPECT_TRUE(PaneLines().empty()) << "out-of-range buttons are not reported";
}

TEST_F(WindowTest, DuplicateCheckComparesEveryPair) {
    AttachPads({10});
    StartWindow();
    auto select = [](std::array<int, 6> buttons) {
        for (std::size_t f = 0; f < 6; ++f)
            (Form1->*kJoypadFunctions[f].list)->SetItemIndex(buttons[f]);
    };
    select({0, 1, 2, 3, 4, 5});
    EXPECT_FALSE(Form1->HasDuplicateButtons());
    select({9, 8, 7, 6, 5, 4});
    EXPECT_FALSE(Form1->HasDuplicateButtons());
    for (std::size_t a = 0; a < 6; ++a) {
        for (std::size_t b = a + 1; b < 6; ++b) {
            std::array<int, 6> buttons{0, 1, 2, 3, 4, 5};
            buttons[b] = buttons[a];
            select(buttons);
            EXPECT_TRUE(Form1->HasDuplicateButtons()) << "functions " << a << " and " << b;
        }
    }
    // A list without a selection stands for the button stored for it (the
    // defaults: Screenshot 5, Pause 4), so two such lists differ here...
    select({0, 1, 2, 3, -1, -1});
    EXPECT_FALSE(Form1->HasDuplicateButtons());
    // ...and a stored button clashes with another list's selection.
    select({5, 1, 2, 3, -1, 0});
    EXPECT_TRUE(Form1->HasDuplicateButtons());
}

TEST_F(WindowTest, DuplicateCheckIsOffWithoutUsablePad) {
    AttachPads({3});
    StartWindow();
    // All six disabled lists show their first entry, yet nothing is reported.
    EXPECT_FALSE(Form1->HasDuplicateButtons());
}

}  // namespace
}  // namespace sorvane::ui::test
