// A game controller as the first joypad, end to end through the real SDL
// backend and the window's own timers: the lists, the capture and the live
// caption use the game's numbers (Wine's gamepad order) with the names
// printed on the buttons, the file keeps plain numbers, and a hot-plug to a
// plain pad brings back plain numbered entries.
#include <SDL.h>

#include <QTest>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/SdlWindowTest.h"
#include "ui/JoypadFunctions.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

// SDL's buttons of the automatically mapped controller.
enum SdlButton {
    kA = 0,
    kB = 1,
    kX = 2,
    kY = 3,
    kBack = 4,
    kGuide = 5,
    kStart = 6,
    kLeftStick = 7,
    kRightStick = 8,
    kLeftShoulder = 9,
    kRightShoulder = 10
};

constexpr std::size_t kPauseFunction = 5;  // in the window's function order

const std::vector<std::string> kControllerEntries = {
    "ボタン1 (A)",  "ボタン2 (B)",    "ボタン3 (X)",     "ボタン4 (Y)",  "ボタン5 (LB)",
    "ボタン6 (RB)", "ボタン7 (Back)", "ボタン8 (Start)", "ボタン9 (LS)", "ボタン10 (RS)"};

std::vector<std::string> Entries(TComboBox* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i) entries.push_back(U8(list->itemText(i)));
    return entries;
}

class GameControllerSdlTest : public SdlWindowTest {
protected:
    void StartWithDefaults() {
        WriteButtonsInOrder();
        ASSERT_NO_FATAL_FAILURE(StartActiveOnInputPage());
        ASSERT_EQ(Form1->JoypadCount, 1);
    }

    /// Presses SDL button `button` until the capture has moved on (or, for a
    /// button the game never sees, for a few ticks), then releases it.
    void Press(int button, bool captured = true) {
        SCOPED_TRACE("SDL button " + std::to_string(button));
        const std::int32_t step = Form1->AssignStep;
        pad_->Button(button, true);
        if (captured) {
            ASSERT_TRUE(RunUntil([&] { return Form1->AssignStep == step + 1; }));
        } else {
            ASSERT_TRUE(RunTicks(Form1->Timer1, 3));  // seen held, and nothing taken
        }
        pad_->Button(button, false);
        // Let the capture see the release, unless that was its last step.
        if (Form1->Timer1->Enabled()) {
            ASSERT_TRUE(RunTicks(Form1->Timer1, 2));
        }
    }
};

TEST_F(GameControllerSdlTest, ListsOfferTheGamesTenButtonsWithTheirNames) {
    ASSERT_NO_FATAL_FAILURE(PlugInController());
    ASSERT_NO_FATAL_FAILURE(StartWithDefaults());
    for (const auto& function : kJoypadFunctions)
        EXPECT_EQ(Entries(Form1->*function.list), kControllerEntries) << function.key;
    EXPECT_EQ(Form1->PauseButtonBox->ItemIndex(), 4);
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"接続されているジョイパッド数-> 1",
                                                     "　ボタン数:10", kRuntimeLine}));
}

TEST_F(GameControllerSdlTest, CaptureTakesTheGamesNumbersAndTheFileKeepsPlainNumbers) {
    ASSERT_NO_FATAL_FAILURE(PlugInController());
    ASSERT_NO_FATAL_FAILURE(StartWithDefaults());
    Click(Form1->AutoSetting);
    ASSERT_TRUE(Form1->Timer1->Enabled());
    Press(kLeftShoulder);  // Shot: the game's 4
    Press(kGuide, false);  // no button of the game: nothing taken
    EXPECT_EQ(Form1->AssignStep, 1);
    Press(kRightShoulder);  // Bomb: 5
    Press(kBack);           // Change: 6
    Press(kStart);          // Reverse: 7
    Press(kRightStick);     // Screenshot: 9
    Press(kA);              // Pause: 0
    ASSERT_TRUE(RunUntil([] { return !Form1->Timer1->Enabled(); }));
    const std::array<int, 6> expected{4, 5, 6, 7, 9, 0};
    for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f)
        EXPECT_EQ((Form1->*kJoypadFunctions[f].list)->ItemIndex(), expected[f])
            << kJoypadFunctions[f].key;
    EXPECT_EQ(U8(Form1->ShotButtonBox->currentText()), "ボタン5 (LB)");

    Click(Form1->SaveButton);
    const std::string keys = "SHOT=4\r\nBOMB=5\r\nCHANGE=6\r\nREVERSE=7\r\nPAUSE=0\r\nSSHOT=9\r\n";
    EXPECT_EQ(InfBytes().value_or("").substr(0, keys.size()), keys);
}

TEST_F(GameControllerSdlTest, LiveCaptionNamesTheHeldButton) {
    ASSERT_NO_FATAL_FAILURE(PlugInController());
    ASSERT_NO_FATAL_FAILURE(StartWithDefaults());
    pad_->Button(kLeftShoulder, true);  // the game's 4: Pause's box lights
    ASSERT_TRUE(RunUntil([] { return Form1->LivePadLit(kPauseFunction); }));
    EXPECT_EQ(U8(Form1->LivePadCaption()), "ボタンの機能設定　（ボタン5 (LB)）");
    pad_->Button(kGuide, true);  // seen by nobody
    pad_->Button(kA, true);
    ASSERT_TRUE(RunUntil([] {
        return U8(Form1->LivePadCaption()) == "ボタンの機能設定　（ボタン1 (A)・ボタン5 (LB)）";
    }));
}

TEST_F(GameControllerSdlTest, HotPlugFromAGameControllerToAPlainPad) {
    ASSERT_NO_FATAL_FAILURE(PlugInController());
    ASSERT_NO_FATAL_FAILURE(StartWithDefaults());
    // A choice not saved yet survives the change where the new pad has it.
    Form1->BombButtonBox->SetItemIndex(8);
    pad_->Unplug();
    ASSERT_TRUE(RunUntil([] { return Form1->JoypadCount == 0; }));

    PlugIn(12);
    ASSERT_TRUE(RunUntil([] { return Form1->JoypadCount == 1; }));
    for (const auto& function : kJoypadFunctions) {
        const std::vector<std::string> entries = Entries(Form1->*function.list);
        ASSERT_EQ(entries.size(), 12u) << function.key;
        EXPECT_EQ(entries.front(), "ボタン1");
        EXPECT_EQ(entries.back(), "ボタン12");
    }
    EXPECT_EQ(Form1->BombButtonBox->ItemIndex(), 8);
    EXPECT_EQ(PaneLines().back(), kRuntimeLine);
    EXPECT_EQ(PaneLines().rbegin()[1], "　ボタン数:12");

    // And back: the plain pad's SDL numbers give way to the game's again.
    PlugInController();
    ASSERT_TRUE(RunUntil([] { return Form1->ShotButtonBox->count() == 10; }));
    EXPECT_EQ(Entries(Form1->ShotButtonBox), kControllerEntries);
    EXPECT_EQ(Form1->BombButtonBox->ItemIndex(), 8);
}

}  // namespace
}  // namespace sorvane::ui::test
