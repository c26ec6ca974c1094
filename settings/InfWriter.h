// The file form of a store, written to any byte sink: the one writer behind
// COrunInf::Save, and the bytes a save produced, for a caller that must know
// them without reading the file back (another program may have replaced it
// by then).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/COrunInf.h"

namespace sorvane::settings {

namespace detail {

// Writes text with every line feed as carriage return and line feed.
template <class Out>
void WriteCrLf(Out& out, std::string_view text) {
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n')) {
        out.Write(text.substr(0, lf));
        out.Write("\r\n");
        text.remove_prefix(lf + 1);
    }
    out.Write(text);
}

}  // namespace detail

/// Writes `inf` as its file holds it to `out`, which has a member
/// Write(std::string_view): the items of section 0, then each named section's
/// header line followed by its items, in store order; every line ends in
/// CR LF, also a line feed inside a key, value or name.
template <class Out>
void WriteInf(const COrunInf& inf, Out& out) {
    for (int32_t section = 0; section < inf.SectionCount; ++section) {
        if (section > 0) {
            out.Write("[");
            detail::WriteCrLf(out, inf.SectionNames[section]);
            detail::WriteCrLf(out, "]\n");
        }
        for (int32_t i = 0; i < inf.ItemCount; ++i) {
            const InfItem& item = inf.Items[i];
            if (item.Section != section) continue;
            detail::WriteCrLf(out, item.Key);
            out.Write("=");
            detail::WriteCrLf(out, item.Value);
            detail::WriteCrLf(out, "\n");
        }
    }
}

/// The bytes that Save writes for `inf` as it is now.
std::string InfText(const COrunInf& inf);

/// As InfText, into `text` (its old contents replaced): a caller that keeps
/// `text` allocates nothing once it has grown to the size of a save.
void InfTextInto(const COrunInf& inf, std::string& text);

}  // namespace sorvane::settings
