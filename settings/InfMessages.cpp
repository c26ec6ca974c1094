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
        std::size_t mark = pattern.find('%');
        text.Append(pattern.substr(0, mark));
        if (mark == std::string_view::npos) break;
        if (next_arg != args.end()) text.Append(*next_arg++);
        pattern.remove_prefix(std::min(mark + 2, pattern.size()));
    }
    text.Finish();
}

}  // namespace sorvane::settings
