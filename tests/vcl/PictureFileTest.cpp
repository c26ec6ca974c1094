// Pictures read by the built-in readers alone: the same pixels Qt's own
// loading gives for the formats the program's pictures use, nothing for a
// name or bytes they cannot read, and no image plugin brought in.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <string>

#include "platform/vcl/PictureFile.h"

namespace {

// Whether any of Qt's image plugins is loaded into the process.
bool ImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains("/imageformats/");
}

// A picture with an alpha channel and every corner different.
QImage Sample(bool alpha) {
    QImage image(7, 5, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(alpha ? Qt::transparent : Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, 3, 2, QColor(200, 10, 30, alpha ? 128 : 255));
    painter.fillRect(4, 3, 3, 2, Qt::darkGreen);
    return image;
}

struct PictureCase {
    const char* name;
    const char* file;    // as written into the folder
    const char* format;  // written as; null: the bytes below instead
    bool alpha;
    bool readable;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureFileTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureFileTest, ReadsBuiltInFormatsByTheirSuffixAlone) {
    const PictureCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QString::fromLatin1(c.file));
    if (c.format != nullptr) {
        ASSERT_TRUE(Sample(c.alpha).save(path, c.format));
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GIF89a not a picture of the suffix's format");
    }
    const bool pluginBefore = ImagePluginLoaded();

    const QPixmap read = LoadPicture(path);

    if (!pluginBefore) {
        EXPECT_FALSE(ImagePluginLoaded()) << "an image plugin was loaded";
    }
    if (!c.readable) {
        EXPECT_TRUE(read.isNull());
        return;
    }
    ASSERT_FALSE(read.isNull());
    // The pixels Qt's own loading gives.
    EXPECT_EQ(read.toImage(), QPixmap(path).toImage());
    EXPECT_EQ(read.hasAlphaChannel(), c.alpha);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureFileTest,
    ::testing::Values(PictureCase{"Png", "a.png", "PNG", true, true},
                      PictureCase{"PngWithoutAlpha", "a.png", "PNG", false, true},
                      PictureCase{"Bmp", "a.bmp", "BMP", false, true},
                      PictureCase{"SuffixInCapitals", "A.BMP", "BMP", false, true},
                      PictureCase{"PngBytesNamedBmp", "a.bmp", "PNG", false, false},
                      PictureCase{"OtherBytesNamedPng", "a.png", nullptr, false, false},
                      PictureCase{"NoSuffix", "picture", "PNG", false, false},
                      PictureCase{"PluginFormatSuffix", "a.gif", nullptr, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PictureFileMissingTest, MissingFileIsNull) {
    EXPECT_TRUE(LoadPicture(QStringLiteral("/nonexistent/sorvane/picture.png")).isNull());
    EXPECT_TRUE(LoadPicture(QString()).isNull());
}

}  // namespace
