// Test helpers: Steam's binary KeyValues (shortcuts.vdf) written field by
// field: a type byte, the key and its NUL, then the value.
#pragma once

#include <cstdint>
#include <string>

inline std::string BinMap(const std::string& key) { return std::string(1, '\0') + key + '\0'; }
inline std::string BinEnd() { return std::string(1, '\x08'); }
inline std::string BinString(const std::string& key, const std::string& value) {
    return '\x01' + key + '\0' + value + '\0';
}
inline std::string BinInt32(const std::string& key, std::uint32_t value) {
    std::string out = '\x02' + key + '\0';
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}
inline std::string BinUint64(const std::string& key, std::uint64_t value) {
    std::string out = '\x07' + key + '\0';
    for (int i = 0; i < 8; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}
