// What the settings tests read out of a store: its items as comparable
// values, and its last message as UTF-8.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/codepage/Codepage.h"
#include "settings/COrunInf.h"

namespace sorvane::settings::testing {

struct Item {
    int32_t section;
    std::string key;
    std::string value;
    bool operator==(const Item&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << "{" << item.section << ", \"" << item.key << "\", \"" << item.value << "\"}";
}

/// The items in use, in store order.
inline std::vector<Item> ItemsOf(const COrunInf& inf) {
    std::vector<Item> items;
    for (int32_t i = 0; i < inf.ItemCount; ++i) {
        items.push_back({inf.Items[i].Section, inf.Items[i].Key, inf.Items[i].Value});
    }
    return items;
}

/// LastMessage decoded from CP932; "?" when it is not valid CP932.
inline std::string Message(const COrunInf& inf) {
    return sorvane::codepage::Cp932ToUtf8(inf.LastMessage).value_or("?");
}

}  // namespace sorvane::settings::testing
