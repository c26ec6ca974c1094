// What a save writes for the setting rows, for tests whose expected files
// spell out the first rows byte for byte: the lines of the rows added after
// them, and the values of every row a save leaves at its default.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "settings/GameSettings.h"

namespace sorvane::settings::testing {

/// The rows whose keys and defaults the tests' expected files spell out: the
/// first rows of kGameSettingFields. A new setting's row comes after them.
inline constexpr std::size_t kSpelledOutRows = 18;
static_assert(kGameSettingFields.size() >= kSpelledOutRows, "rows are added, never taken away");

/// "KEY=value\r\n" for every row after the spelled-out ones, in the rows'
/// order, which is the order in which a save appends keys a file lacks: the
/// value `values` gives for the key, or else the row's default.
inline std::string LaterRowLines(const std::map<std::string, std::string>& values = {}) {
    std::string lines;
    for (std::size_t i = kSpelledOutRows; i < kGameSettingFields.size(); ++i) {
        const std::string key = kGameSettingFields[i].key;
        const auto given = values.find(key);
        lines += key + "=" +
                 (given != values.end() ? given->second
                                        : std::to_string(kGameSettingFields[i].fallback)) +
                 "\r\n";
    }
    return lines;
}

/// `values` with every row it does not name added at its default: the keys
/// and values of a saved file whose other settings were never changed.
inline std::map<std::string, std::string> WithRowDefaults(
    std::map<std::string, std::string> values) {
    for (const GameSettingField& row : kGameSettingFields)
        values.emplace(row.key, std::to_string(row.fallback));
    return values;
}

}  // namespace sorvane::settings::testing
