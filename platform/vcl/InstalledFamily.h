// Finds which of a list of font families is installed, by any of its names.
//
// A face can be named in several languages (a Japanese face carries its
// English and its Japanese name), and Qt matches a request against all of
// them; Qt's public list of families holds only one name per face. Asking
// fontconfig, where Qt's fonts come from, sees every name.
#pragma once

#include <QString>

#include <span>

/// The first of `families` (in their order) that an installed face carries
/// as one of its family names, compared as fontconfig compares them (case
/// and blanks ignored); an empty string when none is installed or
/// `families` is empty. Uses fontconfig's configuration, loading it if it is
/// not loaded yet; where Qt's fonts do not come from fontconfig, Qt's list of
/// families is asked instead. Call with the application object made.
QString FirstInstalledFamily(std::span<const QString> families);
