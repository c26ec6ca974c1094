// See StoreMessage.h.
#include "ui/StoreMessage.h"

#include <QCoreApplication>
#include <array>
#include <optional>
#include <string>

#include "platform/codepage/Codepage.h"

namespace sorvane::ui {

namespace {

using sorvane::settings::InfMessage;

// The store's texts by message number, with numbered places where the store
// has "%s" and "%d"; the Japanese is the store's own text.
constexpr std::array<const char*, 9> kTexts = {
    QT_TRANSLATE_NOOP("InfMessage", "ファイル[%1]が開けません。"),
    QT_TRANSLATE_NOOP("InfMessage", "ファイル[%1]が読み込めません。"),
    QT_TRANSLATE_NOOP("InfMessage", "ファイル[%1]に書き込めません。"),
    QT_TRANSLATE_NOOP("InfMessage", "ファイル[%1]が解析できません。行番号:%2:%3"),
    QT_TRANSLATE_NOOP("InfMessage", "アイテム[%1]が読み込めませんでした。"),
    QT_TRANSLATE_NOOP("InfMessage", "アイテム[%1]は数字以外の文字が使用されています。"),
    QT_TRANSLATE_NOOP("InfMessage", "指定されたアイテムのデータ長が255文字を超えました。"),
    QT_TRANSLATE_NOOP("InfMessage",
                      "アイテム[%1]が追加できません。アイテム数が上限の128個に達しています。"),
    QT_TRANSLATE_NOOP("InfMessage", "アイテム名が指定されていません。"),
};

QString Text(std::string_view cp932) {
    return QString::fromStdString(sorvane::codepage::Cp932ToUtf8Lossy(cp932));
}

}  // namespace

QString StoreMessage(InfMessage id, const QString& arg1, const QString& arg2, const QString& arg3) {
    QString text = QCoreApplication::translate("InfMessage", kTexts[static_cast<std::size_t>(id)]);
    // Filled in one pass, so that a "%2" inside a path stays as it is.
    switch (id) {
        case InfMessage::kTextTooLong:
        case InfMessage::kNoKey:
            return text;
        case InfMessage::kCannotParse:
            return text.arg(arg1, arg2, arg3);
        default:
            return text.arg(arg1);
    }
}

QString StoreMessage(std::string_view cp932) {
    const std::optional<sorvane::settings::InfMessageParts> parts =
        sorvane::settings::SplitInfMessage(cp932);
    if (!parts) return Text(cp932);
    return StoreMessage(parts->id, Text(parts->args[0]), Text(parts->args[1]),
                        Text(parts->args[2]));
}

}  // namespace sorvane::ui
