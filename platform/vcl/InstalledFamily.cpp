// See InstalledFamily.h.
#include "platform/vcl/InstalledFamily.h"

#if defined(SORVANE_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#else
#include <QFontDatabase>
#endif

namespace {

#if defined(SORVANE_HAVE_FONTCONFIG)
// Picks the first name in the caller's order that counts as installed. Each build has one version
// of Installed: this one asks fontconfig, the other searches Qt's list ignoring case.
bool Installed(const QString& family) {
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // A null configuration means fontconfig's current one. If the object set could not be made,
    // fonts stays null and the family counts as not installed.
    FcFontSet* fonts = objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    if (objects != nullptr) FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}
#else
bool Installed(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}
#endif

}  // namespace

QString FirstInstalledFamily(std::span<const QString> families) {
    for (const QString& family : families) {
        // Empty entries are skipped, so an empty result can only mean that nothing was found.
        if (!family.isEmpty() && Installed(family)) return family;
    }
    return {};
}
