// The player's choice of the runtime the joypad numbers follow, remembered
// per game folder in the tool's own configuration (QSettings:
// sorvane/sorvane-config.conf, group RuntimeChoice), so that a correction
// made once holds at every start in that folder.
#pragma once

#include <QString>

#include "platform/dinput/GameRuntime.h"

namespace sorvane::ui {

/// The choice remembered for `folder` (as ui/FileName.h carries names);
/// Detected when none is, or the stored value is not a choice.
RuntimeChoice RememberedRuntimeChoice(const QString& folder);

/// Remembers `choice` for `folder`; Detected forgets the folder's entry.
void RememberRuntimeChoice(const QString& folder, RuntimeChoice choice);

}  // namespace sorvane::ui
