// See Language.h.
#include "ui/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sorvane::ui {

WindowLanguage LanguageOf(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) return WindowLanguage::kJapanese;
    const QString& first = uiLanguages.front();
    if (first == QLatin1String("C") || first == QLatin1String("POSIX") ||
        first == QLatin1String("ja") || first.startsWith(QLatin1String("ja-")) ||
        first.startsWith(QLatin1String("ja_")))
        return WindowLanguage::kJapanese;
    return WindowLanguage::kEnglish;
}

WindowLanguage InstallTranslations() {
    const WindowLanguage language = LanguageOf(QLocale::system().uiLanguages());
    // Owned by the application object, so they live as long as its texts.
    QCoreApplication* application = QCoreApplication::instance();
    if (language == WindowLanguage::kEnglish) {
        // Qt's own texts are English already.
        auto* window = new QTranslator(application);
        if (window->load(QStringLiteral(":/i18n/sorvane-config_en.qm")))
            QCoreApplication::installTranslator(window);
        return language;
    }
    auto* qt = new QTranslator(application);
    if (qt->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                 QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    return language;
}

}  // namespace sorvane::ui
