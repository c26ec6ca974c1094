// Failure texts of the settings file store, kept readable here and converted
// to CP932 once, so that formatting a message never allocates.
#include "settings/InfMessages.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/codepage/Cp932Text.h"
#include "platform/codepage/Cp932TextBuilder.h"

namespace sorvane::settings {
namespace {

// Messages are formatted from these patterns and recognised again by matching against them, both
// times in the CP932 form that Texts() gives. A row's position is its InfMessage value, so rows
// and enum must change together. A place is a percent sign plus one letter, at most three to a
// row, because SplitInfMessage stores them in a three-element array.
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

// The static is converted during the first call and shared afterwards, which is why
// PrepareInfMessages only has to call this.
const std::array<std::string, kUtf8Texts.size()>& Texts() {
    static const auto table = codepage::FixedTextsToCp932(kUtf8Texts);
    return table;
}

}  // namespace

void PrepareInfMessages() { Texts(); }

void FormatInfMessage(std::span<char, 256> out, InfMessage id,
                      std::initializer_list<std::string_view> args) {
    codepage::Cp932TextBuilder text(out);
    std::string_view pattern = Texts()[static_cast<std::size_t>(id)];
    const std::string_view* next_arg = args.begin();
    while (!pattern.empty()) {
        // A byte search cannot hit half a character: CP932 trail bytes start at 0x40, above the
        // percent sign's 0x25.
        std::size_t mark = pattern.find('%');
        text.Append(pattern.substr(0, mark));
        if (mark == std::string_view::npos) break;
        // The letter after the percent sign is not looked at; a place with no argument left stays
        // empty.
        if (next_arg != args.end()) text.Append(*next_arg++);
        pattern.remove_prefix(std::min(mark + 2, pattern.size()));
    }
    text.Finish();
}

std::optional<InfMessageParts> SplitInfMessage(std::string_view cp932) {
    for (std::size_t id = 0; id < Texts().size(); ++id) {
        std::string_view pattern = Texts()[id];
        std::string_view rest = cp932;
        InfMessageParts parts;
        parts.id = static_cast<InfMessage>(id);
        bool matches = true;
        // Fixed text and places alternate; a place runs up to the next fixed
        // text (its first occurrence), or to the end when the pattern ends.
        while (matches && !pattern.empty()) {
            const std::size_t mark = pattern.find('%');
            const std::string_view fixed = pattern.substr(0, mark);
            if (!rest.starts_with(fixed)) {
                matches = false;
                break;
            }
            rest.remove_prefix(fixed.size());
            if (mark == std::string_view::npos) {
                pattern = {};
                break;
            }
            pattern.remove_prefix(std::min(mark + 2, pattern.size()));
            const std::size_t next = pattern.find('%');
            const std::string_view following = pattern.substr(0, next);
            std::size_t end = rest.size();
            if (!following.empty()) {
                // The fixed text is only located here and consumed in the next round. With a
                // kCannotParse message ending in "12:x=1", the second place stops at the colon and
                // gives 12, and the last one takes x=1.
                end = rest.find(following);
                if (end == std::string_view::npos) {
                    matches = false;
                    break;
                }
            }
            parts.args[parts.argCount++] = rest.substr(0, end);
            rest.remove_prefix(end);
        }
        // Bytes left over rule this pattern out, and the next id is tried.
        if (matches && rest.empty()) return parts;
    }
    return std::nullopt;
}

}  // namespace sorvane::settings
