// Joypads plugged in and pulled out while the real window runs, end to end:
// the SDL backend behind the input layer, SDL virtual joysticks attached and
// detached, the window's own timers running in the event loop.
#include <SDL.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/SdlWindowTest.h"
#include "ui/JoypadFunctions.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

const char kNoJoypad[] = "ジョイパッドを検出できませんでした。";

class JoypadChangeSdlTest : public SdlWindowTest {
protected:
    /// Presses `button` until the capture has taken it, then releases it
    /// until a tick has seen that (unless that was the last capture).
    void Press(int button) {
        SCOPED_TRACE("button " + std::to_string(button));
        const std::int32_t step = Form1->AssignStep;
        pad_->Button(button, true);
        ASSERT_TRUE(RunUntil([&] { return Form1->AssignStep == step + 1; }));
        pad_->Button(button, false);
        ASSERT_TRUE(RunUntil([&] {
            return !Form1->Timer1->Enabled() ||
                   !sorvane::document::IsHeld(Form1->Capture.now,
                                              static_cast<std::int32_t>(button));
        }));
    }

    static std::vector<int> ListEntries() {
        std::vector<int> entries;
        for (const auto& function : kJoypadFunctions)
            entries.push_back((Form1->*function.list)->count());
        return entries;
    }
};

TEST_F(JoypadChangeSdlTest, PadPluggedInAfterStartPulledOutMidCaptureAndBackCapturesAndSaves) {
    WriteButtonsInOrder();
    StartWindow();
    ASSERT_EQ(Form1->JoypadCount, 0);
    Form1->PageControl1->SetActivePage(Form1->JoyPadSheet);
    EXPECT_EQ(PaneLines(), std::vector<std::string>{kNoJoypad});
    EXPECT_FALSE(Form1->AutoSetting->isEnabled());
    EXPECT_FALSE(Form1->ShotButtonBox->isEnabled());

    // Plugged in after the start: the lists fill and the page reports it.
    PlugIn(8);
    ASSERT_TRUE(RunUntil([] { return Form1->JoypadCount == 1; }));
    EXPECT_EQ(ListEntries(), std::vector<int>(6, 8));
    EXPECT_TRUE(Form1->ShotButtonBox->isEnabled());
    EXPECT_EQ(Form1->PauseButtonBox->ItemIndex(), 4);
    EXPECT_TRUE(Form1->AutoSetting->isEnabled());
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"接続されているジョイパッド数-> 1",
                                                     "　ボタン数: 8", kRuntimeLine}));
    EXPECT_FALSE(Form1->Modified);

    // Pulled out in the middle of a capture: it ends as a cancel does and says why.
    Click(Form1->AutoSetting);
    ASSERT_TRUE(Form1->Timer1->Enabled());
    Press(7);
    pad_->Unplug();
    ASSERT_TRUE(RunUntil([] { return !Form1->Timer1->Enabled(); }));
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{
                               "接続されているジョイパッド数-> 1", "　ボタン数: 8", kRuntimeLine,
                               "【ショット/決定】に割り当てるボタンを押して下さい。",
                               "\n【ボム/キャンセル】に割り当てるボタンを押して下さい。",
                               "自動設定をキャンセルしました。", "ジョイパッドが取り外されました。",
                               kNoJoypad}));
    EXPECT_EQ(U8(Form1->AutoSetting->text()), "ジョイパッドの自動設定");
    EXPECT_TRUE(Form1->SaveButton->isEnabled());
    EXPECT_TRUE(Form1->CloseButton->isEnabled());
    EXPECT_TRUE(Form1->InitializeButton->isEnabled());
    EXPECT_EQ(Form1->JoypadCount, 0);
    EXPECT_FALSE(Form1->AutoSetting->isEnabled());
    EXPECT_FALSE(Form1->ShotButtonBox->isEnabled());
    EXPECT_FALSE(Form1->Modified);

    // Plugged in again: a capture completes, and the save writes it.
    PlugIn(10);
    ASSERT_TRUE(RunUntil([] { return Form1->JoypadCount == 1; }));
    EXPECT_EQ(ListEntries(), std::vector<int>(6, 10));
    ASSERT_TRUE(Form1->AutoSetting->isEnabled());
    Click(Form1->AutoSetting);
    for (int button : {9, 8, 7, 6, 5, 4}) Press(button);
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(PaneLines().back(), "設定は終了しました。");

    Click(Form1->SaveButton);  // any question would be answered through the hook, and fail
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(PaneLines(), std::vector<std::string>{"設定をファイルに保存しました。"});
    EXPECT_FALSE(Form1->Modified);
    const std::string keys = "SHOT=9\r\nBOMB=8\r\nCHANGE=7\r\nREVERSE=6\r\nPAUSE=4\r\nSSHOT=5\r\n";
    EXPECT_EQ(InfBytes().value_or("").substr(0, keys.size()), keys);
}

}  // namespace
}  // namespace sorvane::ui::test
