// The versions a killed-save test writes, shared by the test and, on
// Windows, by the helper program that saves until it is killed: every item
// holds the version, so any file that is not exactly one version's whole
// text shows.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/COrunInf.h"

namespace sorvane::settings::testing {

// What the saving process tells the test, in memory both share: the version
// it began to save and the last one whose save returned.
struct Progress {
    std::atomic<int32_t> started;
    std::atomic<int32_t> finished;
};

inline constexpr int kVersionItems = 128;

inline std::string KeyOf(int item) { return "K" + std::to_string(item) + std::string(200, 'k'); }

inline std::vector<std::string> VersionKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kVersionItems; ++i) keys.push_back(KeyOf(i));
    return keys;
}

inline void SetVersion(COrunInf& inf, const std::vector<std::string>& keys, int32_t version) {
    for (const std::string& key : keys) inf.WriteInt(key.c_str(), version);
}

inline std::string TextOf(int32_t version) {
    std::string text;
    for (int i = 0; i < kVersionItems; ++i) {
        text += KeyOf(i) + "=" + std::to_string(version) + "\r\n";
    }
    return text;
}

// The version whose text the file holds exactly, or -1.
inline int32_t VersionIn(const std::string& bytes) {
    const std::string first = KeyOf(0) + "=";
    if (bytes.compare(0, first.size(), first) != 0) return -1;
    std::size_t end = bytes.find('\r', first.size());
    if (end == std::string::npos) return -1;
    int32_t version = std::atoi(bytes.substr(first.size(), end - first.size()).c_str());
    return bytes == TextOf(version) ? version : -1;
}

}  // namespace sorvane::settings::testing
