// The About box: opened modally by a click on the banner, showing the
// alternative picture exactly when the last mouse movement over the bare
// window, the banner or the first page had both Shift and Ctrl held.
#include <QImage>
#include <QPainter>

#include "tests/ui/MouseInput.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace sorvane::ui::test {
namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;

// Bare spots: between the save and reset buttons, and below the groups of the first page.
const QPointF kBareWindow(140, 92);
const QPointF kBarePage(90, 225);

// What the picture area must hold: picture `index` over white.
QImage Expected(int index) {
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPixmap(0, 0,
                       QPixmap(index == 0 ? QStringLiteral(":/images/about0.png")
                                          : QStringLiteral(":/images/about1.png")));
    return image;
}

class AboutTest : public WindowTest {
protected:
    // Index of the picture the About box shows now; -1 when it is neither.
    int ShownPicture() {
        const QImage shown = AboutDialog->Image1->Canvas().toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        for (int index : {0, 1})
            if (shown == Expected(index)) return index;
        return -1;
    }
};

struct PictureCase {
    const char* name;
    Qt::KeyboardModifiers atMove;
    Qt::KeyboardModifiers atClick;
    int picture;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureChoiceTest : public AboutTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureChoiceTest, FollowsTheLastMovement) {
    StartWindow();
    MoveOver(Form1->Image1, GetParam().atMove);
    ClickBanner(GetParam().atClick);
    ASSERT_EQ(ModalShowings().size(), 1u);
    EXPECT_EQ(ModalShowings()[0], AboutDialog);
    EXPECT_EQ(ShownPicture(), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PictureChoiceTest,
    ::testing::Values(PictureCase{"ShiftCtrlReleasedBeforeClick", kShiftCtrl, kNone, 1},
                      PictureCase{"KeysOnlyAtClick", kNone, kShiftCtrl, 0},
                      PictureCase{"ShiftCtrlAlt", kShiftCtrl | Qt::AltModifier, kNone, 1},
                      PictureCase{"ShiftOnly", Qt::ShiftModifier, Qt::ShiftModifier, 0},
                      PictureCase{"CtrlOnly", Qt::ControlModifier, Qt::ControlModifier, 0},
                      PictureCase{"NoKeys", kNone, kNone, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AboutTest, WatchedAreasAreTheWindowTheBannerAndTheFirstPage) {
    StartWindow();
    ASSERT_EQ(Form1->childAt(kBareWindow.toPoint()), nullptr);
    ASSERT_EQ(Form1->EnvSheet->childAt(kBarePage.toPoint()), nullptr);
    MoveOver(Form1, kBareWindow, kShiftCtrl);
    EXPECT_TRUE(Form1->AltAboutPicture);
    MoveOver(Form1->EnvSheet, kBarePage, kNone);
    EXPECT_FALSE(Form1->AltAboutPicture);
    MoveOver(Form1->EnvSheet, kBarePage, kShiftCtrl);
    EXPECT_TRUE(Form1->AltAboutPicture);
    // Other pages and controls leave the flag as it is.
    MoveOver(Form1->JoyPadSheet, kNone);
    MoveOver(Form1->SaveButton, kNone);
    EXPECT_TRUE(Form1->AltAboutPicture);
    MoveOver(Form1->Image1, kNone);
    MoveOver(Form1->JoyPadSheet, kShiftCtrl);
    EXPECT_FALSE(Form1->AltAboutPicture);
}

// Not built with the window: the first click builds it, later ones show the
// same box again, and it goes with the windows.
TEST_F(AboutTest, BuiltOnTheFirstShowingAndKept) {
    StartWindow();
    EXPECT_EQ(AboutDialog, nullptr);
    ClickBanner(kNone);
    ASSERT_NE(AboutDialog, nullptr);
    const TAboutDialog* first = AboutDialog;
    ClickBanner(kNone);
    ASSERT_EQ(ModalShowings().size(), 2u);
    EXPECT_EQ(ModalShowings()[0], first);
    EXPECT_EQ(ModalShowings()[1], first);
    EXPECT_EQ(BuildAboutDialog(), first);
    StopWindows();
    EXPECT_EQ(AboutDialog, nullptr);
}

TEST_F(AboutTest, EveryShowingDrawsAfresh) {
    StartWindow();
    MoveOver(Form1->Image1, kShiftCtrl);
    ClickBanner(kNone);
    EXPECT_EQ(ShownPicture(), 1);
    MoveOver(Form1->Image1, kNone);
    ClickBanner(kNone);
    EXPECT_EQ(ShownPicture(), 0);
    EXPECT_EQ(ModalShowings().size(), 2u);
}

TEST_F(AboutTest, PictureIsTheOneItsCallerAsksFor) {
    StartWindow();
    // The box does not look at the main window: only the caller's word counts.
    Form1->AltAboutPicture = false;
    ASSERT_NE(BuildAboutDialog(), nullptr);
    AboutDialog->SetAlternativePicture(true);
    AboutDialog->ShowModal();
    EXPECT_EQ(ShownPicture(), 1);
    AboutDialog->SetAlternativePicture(false);
    AboutDialog->ShowModal();
    EXPECT_EQ(ShownPicture(), 0);
}

TEST_F(AboutTest, CloseButtonEndsTheShowing) {
    StartWindow();
    ASSERT_NE(BuildAboutDialog(), nullptr);
    AboutDialog->show();
    Click(AboutDialog->Button1);
    EXPECT_FALSE(AboutDialog->isVisible());
}

}  // namespace
}  // namespace sorvane::ui::test
