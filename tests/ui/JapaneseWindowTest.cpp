// The window on a Japanese desktop (the suite runs under LANG=ja_JP.UTF-8):
// every text within its room, and Qt's own texts in Japanese too, as the
// folder chooser's buttons show.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/vcl/SelectDirectory.h"
#include "tests/ui/WindowFixture.h"
#include "tests/ui/WindowTexts.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace sorvane::ui::test {
namespace {

using JapaneseWindowTest = WindowTest;

TEST_F(JapaneseWindowTest, EveryTextFitsItsRoom) {
    AttachPads({16});
    StartWindow();
    for (const std::string& problem : CutOffTextsInEveryState()) ADD_FAILURE() << problem;
}

// The lists name a game controller's buttons: the longest names fit too.
class JapaneseControllerTextTest
    : public WindowTest,
      public ::testing::WithParamInterface<const std::vector<std::string>*> {};

TEST_P(JapaneseControllerTextTest, EveryTextFitsItsRoom) {
    AttachController(*GetParam());
    StartWindow();
    ASSERT_EQ(Form1->ShotButtonBox->count(), 10);
    EXPECT_EQ(U8(Form1->ShotButtonBox->itemText(0)), "ボタン1 (" + GetParam()->front() + ")");
    for (const std::string& problem : CutOffTextsInEveryState()) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Controllers, JapaneseControllerTextTest,
                         ::testing::Values(&kXInputLabels, &kPlayStation3Labels,
                                           &kPlayStation4Labels, &kPlayStation5Labels));

TEST_F(JapaneseWindowTest, FolderChooserSpeaksJapanese) {
    std::vector<std::string> buttons;
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        found = true;
        for (QPushButton* button :
             dialog->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
            buttons.push_back(U8(button->text()));
        dialog->reject();
    });
    EXPECT_FALSE(SelectDirectory(QStringLiteral("caption"), QString()).has_value());
    ASSERT_TRUE(found) << "no folder chooser was shown";
    EXPECT_EQ(buttons, (std::vector<std::string>{"選択(&C)", "キャンセル"}));
}

}  // namespace
}  // namespace sorvane::ui::test
