// See PictureFile.h.
#include "platform/vcl/PictureFile.h"

#include <QImage>
#include <QImageReader>

namespace {

// The formats Qt reads without a plugin.
bool BuiltIn(const QString& format) {
    for (const char* known : {"png", "bmp", "ppm", "pgm", "pbm", "xbm", "xpm"})
        if (format == QLatin1String(known)) return true;
    return false;
}

}  // namespace

QPixmap LoadPicture(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || path.indexOf(QLatin1Char('/'), dot) >= 0) return {};
    const QString suffix = path.mid(dot + 1).toLower();
    if (!BuiltIn(suffix)) return {};
    QImageReader reader(path, suffix.toLatin1());
    // The format is known: no search of the plugins by the bytes.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) return {};
    return QPixmap::fromImage(image);
}
