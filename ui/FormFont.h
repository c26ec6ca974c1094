// The font every window is drawn with. The forms name the Windows Japanese
// Gothic face; where it is not installed, an installed Japanese Gothic stands
// in for it (IPA P Gothic, then IPA Gothic).
#pragma once

#include <QFont>

namespace sorvane::ui {

/// The face the forms are described with.
inline constexpr char kFormFontFamily[] = "ＭＳ Ｐゴシック";

/// The forms' font at `pixelSize` pixels (character height), optionally bold.
/// The first call chooses the face for the whole run, so call it once the
/// fonts' configuration is loaded (see FontConfigAhead).
QFont FormFont(int pixelSize = 12, bool bold = false);

}  // namespace sorvane::ui
