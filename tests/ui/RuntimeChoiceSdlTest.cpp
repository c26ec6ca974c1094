// The player's correction of the runtime on the joypad page, end to end over
// SDL: picking a runtime renumbers a PlayStation pad at once, the pane says
// what the numbers follow, and the choice holds at the next start in the
// same game folder.
#include <QSettings>

#include <algorithm>
#include <string>

#include "tests/ui/SdlWindowTest.h"
#include "ui/GameFolder.h"
#include "ui/RuntimeChoiceStore.h"

namespace sorvane::ui::test {
namespace {

class RuntimeChoiceSdlTest : public SdlWindowTest {
protected:
    void PlugInDualShock4() {
        SDL_VirtualJoystickDesc desc = GameControllerDesc(0x7FFF, "PlayStation pad");
        desc.vendor_id = 0x054C;
        desc.product_id = 0x09CC;
        pad_ = std::make_unique<VirtualPad>(desc);
        ASSERT_TRUE(pad_->Attached()) << SDL_GetError();
    }

    bool PaneSays(const std::string& text) const {
        const std::vector<std::string> lines = PaneLines();
        return std::any_of(lines.begin(), lines.end(), [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }
};

TEST_F(RuntimeChoiceSdlTest, PickedRuntimeRenumbersThePadAndIsRemembered) {
    ASSERT_NO_FATAL_FAILURE(PlugInDualShock4());
    StartWindow();
    ShowPageOf(Form1->RuntimeChoiceBox);

    ChooseEntry(Form1->RuntimeChoiceBox, static_cast<int>(RuntimeChoice::WineUpTo9_0));
    ASSERT_EQ(Form1->ShotButtonBox->count(), 10);
    EXPECT_EQ(U8(Form1->ShotButtonBox->itemText(0)), "ボタン1 (×)");
    EXPECT_TRUE(PaneSays("ボタン番号の基準: Wine 9.0（")) << ::testing::PrintToString(PaneLines());

    ChooseEntry(Form1->RuntimeChoiceBox, static_cast<int>(RuntimeChoice::Wine9_1To10_8));
    ASSERT_EQ(Form1->ShotButtonBox->count(), 14);
    EXPECT_EQ(U8(Form1->ShotButtonBox->itemText(0)), "ボタン1 (□)");
    EXPECT_EQ(U8(Form1->ShotButtonBox->itemText(6)), "ボタン7 (L2)");
    EXPECT_TRUE(PaneSays("手動で選択")) << ::testing::PrintToString(PaneLines());
    EXPECT_EQ(RememberedRuntimeChoice(CurrentFolder()), RuntimeChoice::Wine9_1To10_8);

    // The next start in this folder applies it before the joypads are set up.
    StopWindows();
    StartWindow();
    EXPECT_EQ(Form1->RuntimeChoiceBox->ItemIndex(), static_cast<int>(RuntimeChoice::Wine9_1To10_8));
    EXPECT_EQ(Form1->ShotButtonBox->count(), 14);

    // Back to the look-up: the folder's entry is forgotten.
    ChooseEntry(Form1->RuntimeChoiceBox, static_cast<int>(RuntimeChoice::Detected));
    EXPECT_EQ(RememberedRuntimeChoice(CurrentFolder()), RuntimeChoice::Detected);
    EXPECT_TRUE(QSettings(QStringLiteral("sorvane"), QStringLiteral("sorvane-config"))
                    .allKeys()
                    .filter(QStringLiteral("RuntimeChoice"))
                    .isEmpty());
}

}  // namespace
}  // namespace sorvane::ui::test
