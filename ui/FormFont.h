// The font every window is drawn with. The forms name the Windows Japanese
// Gothic face; where it is not installed, Qt substitutes an installed Japanese
// Gothic (IPA P Gothic, then IPA Gothic).
#pragma once

#include <QFont>

namespace sorvane::ui {

/// The face the forms are described with.
inline constexpr char kFormFontFamily[] = "ＭＳ Ｐゴシック";

/// The forms' font at `pixelSize` pixels (character height), optionally bold.
/// Installs the substitutions for kFormFontFamily on first use.
QFont FormFont(int pixelSize = 12, bool bold = false);

}  // namespace sorvane::ui
