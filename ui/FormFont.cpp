// See FormFont.h.
#include "ui/FormFont.h"

#include <QStringList>

namespace sorvane::ui {

QFont FormFont(int pixelSize, bool bold) {
    static const bool substituted = [] {
        QFont::insertSubstitutions(QString::fromUtf8(kFormFontFamily),
                                   {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
        return true;
    }();
    (void)substituted;
    QFont font(QString::fromUtf8(kFormFontFamily));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace sorvane::ui
