// Failure texts of the settings file store, kept readable here and converted
// to CP932 once, so that formatting a message never allocates.
#include "settings/InfMessages.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/codepage/Codepage.h"

namespace sorvane::settings {
namespace {

constexpr std::array<std::string_view, 9> kUtf8Texts = {
    "ファイル[%s]が開けません。",
    "ファイル[%s]が読み込めません。",
    "ファイル[%s]に書き込めません。",
    "ファイル[%s]が解析できません。行番号:%d:%s",
    "アイテム[%s]が読み込めませんでした。",
    "アイテム[%s]は数字以外の文字が使用されています。",
    "指定されたアイテムのデータ長が255文字を超えました。",
    "アイテム[%s]が追加できません。アイテム数が上限の128個に達しています。",
    "アイテム名が指定されていません。",
};

// Room for the longest converted text; checked when converting.
constexpr std::size_t kTextCapacity = 160;

struct Text {
    std::array<char, kTextCapacity> bytes{};
    std::size_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
};

using TextTable = std::array<Text, kUtf8Texts.size()>;

TextTable ConvertTexts() {
    TextTable table;
    for (std::size_t i = 0; i < kUtf8Texts.size(); ++i) {
        // Without a CP932 converter the UTF-8 text is kept: a readable message
        // in the wrong encoding serves better than none.
        std::string_view utf8 = kUtf8Texts[i];
        auto converted = codepage::Utf8ToCp932(utf8);
        std::string_view chosen = converted ? std::string_view(*converted) : utf8;
        chosen = chosen.substr(0, Cp932PrefixLength(chosen, kTextCapacity));
        std::copy(chosen.begin(), chosen.end(), table[i].bytes.begin());
        table[i].size = chosen.size();
    }
    return table;
}

const TextTable& Texts() {
    static const TextTable table = ConvertTexts();
    return table;
}

bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Appends to a fixed buffer and drops whatever does not fit.
class Appender {
public:
    explicit Appender(std::span<char> buffer) : buffer_(buffer) {}
    void Append(std::string_view text) {
        std::size_t n = std::min(text.size(), buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, text.data(), n);
        used_ += n;
    }
    std::string_view View() const { return {buffer_.data(), used_}; }

private:
    std::span<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace

void PrepareInfMessages() { Texts(); }

std::size_t Cp932PrefixLength(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + width > limit) break;
        end = std::min(end + width, text.size());
    }
    return end;
}

void FormatInfMessage(std::span<char, 256> out, InfMessage id,
                      std::initializer_list<std::string_view> args) {
    // Only the first 255 bytes survive, so a scratch buffer somewhat larger
    // than that is enough to find the last whole character among them.
    std::array<char, 512> scratch;
    Appender text(scratch);
    std::string_view pattern = Texts()[static_cast<std::size_t>(id)].view();
    const std::string_view* next_arg = args.begin();
    while (!pattern.empty()) {
        std::size_t mark = pattern.find('%');
        text.Append(pattern.substr(0, mark));
        if (mark == std::string_view::npos) break;
        if (next_arg != args.end()) text.Append(*next_arg++);
        pattern.remove_prefix(std::min(mark + 2, pattern.size()));
    }
    std::size_t n = Cp932PrefixLength(text.View(), out.size() - 1);
    std::memcpy(out.data(), scratch.data(), n);
    out[n] = '\0';
}

}  // namespace sorvane::settings
