// The pane's lines about the runtime the joypad numbers follow: which Wine or
// Proton, its version and its prefix, and the pads the game cannot see, in
// the window's language. Each line is one pane line, without line breaks.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/dinput/PadRuntimeReport.h"

namespace sorvane::ui {

/// "ボタン番号の基準: Wine 10.0（プレフィックス: ~/.wine）" and the like:
/// the runtime, its version ("バージョン不明" when unknown), the Steam app
/// and Steam Input for Proton, the prefix (or that there is none) and, for a
/// runtime the player chose, that it was chosen. `home` shortens a prefix
/// inside it to "~".
QString RuntimeLine(const PadRuntimeReport& report, const QString& home);

/// One line for each pad the game cannot see, with the reason and what to
/// do, then one for each pad whose numbers may not be the game's.
QStringList HiddenPadLines(const PadRuntimeReport& report);

}  // namespace sorvane::ui
