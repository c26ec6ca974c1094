// The first joypad live on the joypad page, end to end: the SDL backend
// behind the input layer, an SDL virtual joystick in place of a pad and the
// window's own 50 ms timer running in the event loop.
#include <SDL.h>

#include <QTest>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "tests/ui/SdlWindowTest.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

using LivePadSdlTest = SdlWindowTest;

constexpr std::size_t kShot = 0, kBomb = 1;  // in the window's function order

TEST_F(LivePadSdlTest, HeldButtonLightsItsBoxUntilReleasedOrThePageChanges) {
    ASSERT_NO_FATAL_FAILURE(PlugIn(8));
    WriteInf({{"SHOT", "0"},
              {"BOMB", "6"},
              {"CHANGE", "2"},
              {"REVERSE", "3"},
              {"PAUSE", "4"},
              {"SSHOT", "5"}});
    ASSERT_NO_FATAL_FAILURE(StartActiveOnInputPage());
    ASSERT_EQ(Form1->JoypadCount, 1);
    ASSERT_EQ(Form1->LivePadTimer->Interval(), 50);
    const std::optional<std::string> file = InfBytes();

    pad_->Button(6, true);
    ASSERT_TRUE(RunUntil([] { return Form1->LivePadLit(kBomb); }));
    EXPECT_EQ(U8(Form1->LivePadCaption()), "ボタンの機能設定　（ボタン7）");
    EXPECT_FALSE(Form1->LivePadLit(kShot));
    // Painted lit: the box and its list keep their own font and palette.
    EXPECT_FALSE(Form1->BombSettingBox->testAttribute(Qt::WA_SetFont));
    EXPECT_FALSE(Form1->BombSettingBox->testAttribute(Qt::WA_SetPalette));
    EXPECT_FALSE(Form1->BombButtonBox->font().bold());

    pad_->Button(7, true);
    ASSERT_TRUE(RunUntil(
        [] { return U8(Form1->LivePadCaption()) == "ボタンの機能設定　（ボタン7・ボタン8）"; }));
    pad_->Button(6, false);
    pad_->Button(7, false);
    ASSERT_TRUE(RunUntil([] { return !Form1->LivePadLit(kBomb); }));
    EXPECT_EQ(U8(Form1->LivePadCaption()), "ボタンの機能設定");

    // Held while the page goes: the light goes with it and comes back with the page.
    pad_->Button(6, true);
    ASSERT_TRUE(RunUntil([] { return Form1->LivePadLit(kBomb); }));
    Form1->PageControl1->SetActivePage(Form1->SoundSheet);
    EXPECT_FALSE(Form1->LivePadLit(kBomb));
    LetTimersRun(std::chrono::milliseconds(150));  // three rounds of the live pad
    EXPECT_FALSE(Form1->LivePadLit(kBomb));
    Form1->PageControl1->SetActivePage(Form1->JoyPadSheet);
    ASSERT_TRUE(RunUntil([] { return Form1->LivePadLit(kBomb); }));

    EXPECT_FALSE(Form1->Modified);
    EXPECT_EQ(InfBytes(), file);
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace sorvane::ui::test
