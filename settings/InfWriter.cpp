// The bytes a save writes, as a string.
#include "settings/InfWriter.h"

namespace sorvane::settings {
namespace {

struct StringSink {
    std::string& text;
    void Write(std::string_view bytes) { text.append(bytes); }
};

}  // namespace

std::string InfText(const COrunInf& inf) {
    std::string text;
    InfTextInto(inf, text);
    return text;
}

void InfTextInto(const COrunInf& inf, std::string& text) {
    text.clear();
    StringSink sink{text};
    WriteInf(inf, sink);
}

}  // namespace sorvane::settings
