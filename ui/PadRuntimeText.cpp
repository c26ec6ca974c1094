// The pane's lines about the runtime and the pads the game cannot see.
#include "ui/PadRuntimeText.h"

#include <QCoreApplication>

namespace sorvane::ui {

namespace {

// Every text is marked where it stands, for the translation's tools.
QString Tr(const char* text) { return QCoreApplication::translate("PadRuntimeText", text); }

QString VersionText(const std::optional<WineVersion>& version) {
    if (!version) return Tr(QT_TRANSLATE_NOOP("PadRuntimeText", "バージョン不明"));
    return QStringLiteral("%1.%2").arg(version->major).arg(version->minor);
}

QString PrefixText(const FoundPrefix& prefix, const QString& home) {
    if (prefix.path.empty()) return Tr(QT_TRANSLATE_NOOP("PadRuntimeText", "プレフィックスなし"));
    QString path = QString::fromStdString(prefix.path);
    if (!home.isEmpty() && (path == home || path.startsWith(home + QLatin1Char('/'))))
        path = QStringLiteral("~") + path.mid(home.size());
    return Tr(QT_TRANSLATE_NOOP("PadRuntimeText", "プレフィックス: %1")).arg(path);
}

}  // namespace

QString RuntimeLine(const PadRuntimeReport& report, const QString& home) {
    const GameRuntime& runtime = report.runtime;
    QStringList details;
    QString name;
    if (runtime.kind == RuntimeKind::Proton) {
        name = QStringLiteral("Proton %1").arg(VersionText(runtime.version));
        if (runtime.steam_app != 0)
            details << (runtime.shortcut
                            ? Tr(QT_TRANSLATE_NOOP("PadRuntimeText", "Steam の非 Steam ゲーム %1"))
                            : Tr(QT_TRANSLATE_NOOP("PadRuntimeText", "Steam アプリ %1")))
                           .arg(runtime.steam_app);
        details << (runtime.steam_input_ps
                        ? Tr(QT_TRANSLATE_NOOP("PadRuntimeText",
                                               "PlayStation パッドは Steam Input"))
                        : Tr(QT_TRANSLATE_NOOP("PadRuntimeText", "Steam Input なし")));
    } else {
        name = QStringLiteral("Wine %1").arg(VersionText(runtime.version));
        if (!runtime.bus.map_controllers) details << QStringLiteral("Map Controllers = 0");
    }
    details << PrefixText(runtime.prefix, home);
    if (report.choice != RuntimeChoice::Detected)
        details << Tr(QT_TRANSLATE_NOOP("PadRuntimeText", "手動で選択"));
    return Tr(QT_TRANSLATE_NOOP("PadRuntimeText", "ボタン番号の基準: %1（%2）"))
        .arg(name, details.join(Tr(QT_TRANSLATE_NOOP("PadRuntimeText", "、"))));
}

QStringList HiddenPadLines(const PadRuntimeReport& report) {
    QStringList lines;
    for (const HiddenPad& pad : report.hidden) {
        const QString name = QString::fromUtf8(pad.name.c_str());
        switch (pad.reason) {
            case HiddenReason::HidrawNode:
                lines << Tr(QT_TRANSLATE_NOOP("PadRuntimeText",
                                              "ジョイパッド「%1」はゲームから見えません: hidraw "
                                              "ノードを開けません（udev ルールか steam-devices "
                                              "パッケージが必要です）"))
                             .arg(name);
                break;
            case HiddenReason::NoAxes:
                lines << Tr(QT_TRANSLATE_NOOP("PadRuntimeText",
                                              "ジョイパッド「%1」はゲームから見えません: Wine 10.9 "
                                              "より前は軸のないジョイスティックを扱いません"))
                             .arg(name);
                break;
            case HiddenReason::None:
                break;
        }
    }
    for (const std::string& pad : report.unknown_layout)
        lines << Tr(QT_TRANSLATE_NOOP("PadRuntimeText",
                                      "ジョイパッド「%1」は hidraw "
                                      "で読まれるため、ボタン番号がゲームと異なる場合があります"))
                     .arg(QString::fromUtf8(pad.c_str()));
    return lines;
}

}  // namespace sorvane::ui
