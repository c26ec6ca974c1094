// Pictures read from files or resources by the image readers built into Qt
// (PNG, BMP, PPM, XBM, XPM), chosen by the name's suffix. Qt's own loading
// first loads every image plugin installed and asks each whether it knows the
// bytes; a program whose pictures are all of the built-in formats need not.
#pragma once

#include <QPixmap>
#include <QString>

/// The picture in `path` (":/..." for a resource), read as the format its
/// suffix names ("png", "bmp", any case). No image plugin is loaded or asked.
/// A null pixmap when the file cannot be read, its suffix names no built-in
/// format or its bytes are not of that format.
QPixmap LoadPicture(const QString& path);
