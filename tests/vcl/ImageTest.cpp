// Picture area and image list: the canvas, clicks, movements, and drawing a
// picture with its mask over what is already there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include "platform/vcl/TImage.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TTabSheet.h"

namespace {

// A 128 x 128 picture: blue on the left half, fully transparent on the right.
QPixmap HalfMaskedPicture() {
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, 64, 128, Qt::blue);
    painter.end();
    return QPixmap::fromImage(image);
}

TEST(ImageListTest, DrawKeepsWhatIsUnderTheMask) {
    TImageList list(128, 128);
    EXPECT_EQ(list.Add(HalfMaskedPicture()), 0);
    EXPECT_EQ(list.Add(QPixmap()), -1);

    QPixmap canvas(128, 128);
    canvas.fill(Qt::red);
    {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);  // the list sets its own
        list.Draw(painter, 0, 0, 0);
        list.Draw(painter, 0, 0, 1);   // out of range: nothing
        list.Draw(painter, 0, 0, -1);  // out of range: nothing
        EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_Source);
    }
    const QImage result = canvas.toImage();
    EXPECT_EQ(result.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(result.pixelColor(100, 10), QColor(Qt::red));
}

TEST(ImageListTest, PictureOfAnotherSizeIsScaledToTheListsSize) {
    TImageList list(128, 128);
    QPixmap small(32, 32);
    small.fill(Qt::green);
    ASSERT_EQ(list.Add(small), 0);
    QPixmap canvas(128, 128);
    canvas.fill(Qt::red);
    QPainter painter(&canvas);
    list.Draw(painter, 0, 0, 0);
    painter.end();
    EXPECT_EQ(canvas.toImage().pixelColor(120, 120), QColor(Qt::green));
}

TEST(ImageTest, CanvasHasTheImagesSizeIsKeptAndIsDisplayed) {
    TImage image;
    image.resize(128, 128);
    image.setScaledContents(true);
    QPixmap& canvas = image.Canvas();
    EXPECT_EQ(canvas.size(), QSize(128, 128));
    canvas.fill(Qt::yellow);

    image.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&image, 60000));
    image.hide();
    image.show();
    EXPECT_EQ(&image.Canvas(), &canvas);
    EXPECT_EQ(image.Canvas().toImage().pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_EQ(image.grab().toImage().pixelColor(64, 64), QColor(Qt::yellow));
}

TEST(ImageTest, ClickNeedsPressAndReleaseInside) {
    TImage image;
    image.resize(100, 50);
    int clicks = 0;
    image.OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, &image);
        ++clicks;
    };
    image.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&image, 60000));

    QTest::mouseClick(&image, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(&image, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mousePress(&image, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(&image, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    EXPECT_EQ(clicks, 1);
}

TEST(ImageTest, ImageAndPageReportMovementsWithTheShiftState) {
    TImage image;
    TTabSheet sheet;
    int moves = 0;
    const TMouseMoveEvent handler = [&](TObject*, TShiftState shift, int x, int y) {
        EXPECT_TRUE(shift.Contains(ssFlag::ssShift));
        EXPECT_TRUE(shift.Contains(ssFlag::ssCtrl));
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 4);
        ++moves;
    };
    image.OnMouseMove = handler;
    sheet.OnMouseMove = handler;
    for (QWidget* target : {static_cast<QWidget*>(&image), static_cast<QWidget*>(&sheet)}) {
        EXPECT_TRUE(target->hasMouseTracking());
        target->resize(50, 50);
        QMouseEvent event(QEvent::MouseMove, QPointF(3, 4), target->mapToGlobal(QPointF(3, 4)),
                          Qt::NoButton, Qt::NoButton, Qt::ShiftModifier | Qt::ControlModifier);
        QApplication::sendEvent(target, &event);
    }
    EXPECT_EQ(moves, 2);
}

}  // namespace
