// The language the window speaks. Japanese is the source of every text; any
// other language of the user gets the English translation, compiled into the
// program (translations/sorvane-config_en.ts). Qt's own texts (the folder
// chooser's buttons, for one) follow the window's language, from Qt's
// translations on the system.
#pragma once

#include <QStringList>

namespace sorvane::ui {

enum class WindowLanguage { kJapanese, kEnglish };

/// The window's language for the user's UI languages, most preferred first
/// (QLocale::uiLanguages()): Japanese when the first is Japanese ("ja",
/// "ja-JP", ...) or the C or POSIX locale, or when there is none; English
/// for any other.
WindowLanguage LanguageOf(const QStringList& uiLanguages);

/// Installs, on the application object (which must exist), the translators
/// for the language of QLocale::system().uiLanguages(), which follows
/// LANGUAGE, LC_ALL, LC_MESSAGES and LANG: the English translation of the
/// window where it speaks English, and Qt's own translation where Qt has one
/// (Japanese). A translation that cannot be found leaves those texts in
/// their source language. Call once, before the first window is built.
WindowLanguage InstallTranslations();

}  // namespace sorvane::ui
