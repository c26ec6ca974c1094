// GoogleTest names a setting row by its key in test names' values and in
// failure messages, where it would otherwise dump the row's bytes.
#pragma once

#include <ostream>

#include "settings/GameSettings.h"

// Beside GameSettingField (the global namespace), where GoogleTest's printer
// looks for it.
inline void PrintTo(const GameSettingField& row, std::ostream* os) { *os << row.key; }
