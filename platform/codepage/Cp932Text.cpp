// CP932 character boundaries and the one-time conversion of fixed texts.
#include "platform/codepage/Cp932Text.h"

#include <algorithm>

#include "platform/codepage/Codepage.h"

namespace sorvane::codepage {

// Finds cut points by stepping from the first byte, since a trail byte can look like a lead byte
// or ASCII, and converts fixed texts, falling back to the input unchanged.
std::size_t Cp932PrefixLength(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + width > limit) break;
        // A lead byte at the very end counts as two bytes but only one exists: with size 1 and
        // limit 2, this yields 1, while limit 1 already stopped at 0.
        end = std::min(end + width, text.size());
    }
    return end;
}

std::string FixedTextToCp932(std::string_view utf8) {
    return Utf8ToCp932(utf8).value_or(std::string(utf8));
}

}  // namespace sorvane::codepage
