// The automatic button assignment end to end: the real SDL backend behind the
// input layer, an SDL virtual joystick in place of a pad, the real 50 ms timer
// running in the event loop, the capture started and the result saved through
// the window's own buttons.
#include <SDL.h>

#include <QTest>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/SdlWindowTest.h"
#include "ui/JoypadFunctions.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

using AutoAssignSdlTest = SdlWindowTest;

TEST_F(AutoAssignSdlTest, SixPressesOnAVirtualPadAreCapturedAndSaved) {
    ASSERT_NO_FATAL_FAILURE(PlugIn(8));
    WriteButtonsInOrder();
    StartWindow();
    ASSERT_EQ(Form1->JoypadCount, 1);
    Form1->PageControl1->SetActivePage(Form1->JoyPadSheet);

    Click(Form1->AutoSetting);
    ASSERT_TRUE(Form1->Timer1->Enabled());
    EXPECT_FALSE(Form1->SaveButton->isEnabled());

    for (int button : {5, 4, 3, 2, 1, 0}) {
        SCOPED_TRACE("button " + std::to_string(button));
        const std::int32_t step = Form1->AssignStep;
        pad_->Button(button, true);
        ASSERT_TRUE(RunUntil([&] { return Form1->AssignStep == step + 1; }));
        pad_->Button(button, false);
        // Let a tick see the release, unless that was the last capture.
        ASSERT_TRUE(RunUntil([&] {
            return !Form1->Timer1->Enabled() ||
                   !sorvane::document::IsHeld(Form1->Capture.now,
                                              static_cast<std::int32_t>(button));
        }));
    }

    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_TRUE(Form1->SaveButton->isEnabled());
    EXPECT_EQ(U8(Form1->AutoSetting->text()), "ジョイパッドの自動設定");
    const std::array<int, 6> expectedLists{5, 4, 3, 2, 1, 0};
    for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f)
        EXPECT_EQ((Form1->*kJoypadFunctions[f].list)->ItemIndex(), expectedLists[f])
            << kJoypadFunctions[f].key;
    const std::vector<std::string> expectedPane{
        "接続されているジョイパッド数-> 1",
        "　ボタン数: 8",
        kRuntimeLine,
        "【ショット/決定】に割り当てるボタンを押して下さい。",
        "\n【ボム/キャンセル】に割り当てるボタンを押して下さい。",
        "\n【チェンジ(順方向)】に割り当てるボタンを押して下さい。",
        "\n【チェンジ(逆方向)】に割り当てるボタンを押して下さい。",
        "\n【スクリーンショット】に割り当てるボタンを押して下さい。",
        "\n【ポーズ】に割り当てるボタンを押して下さい。",
        "設定は終了しました。"};
    EXPECT_EQ(PaneLines(), expectedPane);
    EXPECT_TRUE(Form1->Modified);

    Click(Form1->SaveButton);  // any question would be answered through the hook, and fail
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(PaneLines(), std::vector<std::string>{"設定をファイルに保存しました。"});
    EXPECT_FALSE(Form1->Modified);

    // The six keys in the file's own order, PAUSE before SSHOT.
    const std::string bytes = InfBytes().value_or("");
    const std::string keys = "SHOT=5\r\nBOMB=4\r\nCHANGE=3\r\nREVERSE=2\r\nPAUSE=0\r\nSSHOT=1\r\n";
    EXPECT_EQ(bytes.substr(0, keys.size()), keys);
}

}  // namespace
}  // namespace sorvane::ui::test
