// See FormFont.h.
//
// The font names the face that will draw it. Where the forms' face is not
// installed, a font naming it would be drawn by the same stand-in, but only
// after Qt had asked fontconfig for two sorted lists of fallbacks for each
// script the window shows: eight before a Japanese window appears, about a
// sixth of the main thread's work until then.
#include "ui/FormFont.h"

#include <array>

#include "platform/vcl/InstalledFamily.h"

namespace sorvane::ui {

namespace {

QString ChooseFamily() {
    const QString forms = QString::fromUtf8(kFormFontFamily);
    const std::array<QString, 3> faces = {forms, QStringLiteral("IPAPGothic"),
                                          QStringLiteral("IPAGothic")};
    const QString installed = FirstInstalledFamily(faces);
    // None of them: Qt and the font configuration choose for the forms' name.
    return installed.isEmpty() ? forms : installed;
}

}  // namespace

QFont FormFont(int pixelSize, bool bold) {
    static const QString family = ChooseFamily();
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace sorvane::ui
