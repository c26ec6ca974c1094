// The bytes a save writes, as a string.
#include "settings/InfWriter.h"

namespace sorvane::settings {
namespace {

struct StringSink {
    std::string text;
    void Write(std::string_view bytes) { text.append(bytes); }
};

}  // namespace

std::string InfText(const COrunInf& inf) {
    StringSink sink;
    WriteInf(inf, sink);
    return std::move(sink.text);
}

}  // namespace sorvane::settings
