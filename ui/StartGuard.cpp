// See StartGuard.h.
#include "ui/StartGuard.h"

#include <unistd.h>

#include <cstdio>

#include "ui/CommandLine.h"

namespace sorvane::ui {

namespace {

// Only the main thread creates the application, and only one guard lives.
std::vector<StartGuard::Held>* g_held = nullptr;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        g_held->push_back({type, QByteArray(context.category), QByteArray(context.file),
                           QByteArray(context.function), context.line, text});
        return;
    }
    // Qt gives up on the window system; after this handler it would abort.
    std::vector<QString> said;
    for (const StartGuard::Held& held : *g_held) {
        // What the window system's plugin said, not the plugin loader's generic lines.
        if (held.category.startsWith("qt.qpa.") && held.category != "qt.qpa.plugin")
            said.push_back(held.text);
    }
    const QByteArray line = (QString::fromLatin1(kProgramName) + QStringLiteral(": no display: ") +
                             StartGuard::Reason(said) + QLatin1Char('\n'))
                                .toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    // Nothing has been written yet and nothing is to be cleaned up: no
    // destructor of a half-made application may run.
    ::_exit(kNoDisplayStatus);
}

}  // namespace

StartGuard::StartGuard() {
    static std::vector<Held> held;
    held.clear();
    g_held = &held;
    previous_ = qInstallMessageHandler(Hold);
}

StartGuard::~StartGuard() {
    qInstallMessageHandler(previous_);
    std::vector<Held> held;
    held.swap(*g_held);
    g_held = nullptr;
    for (const Held& message : held) {
        const QMessageLogContext context(
            message.file.isEmpty() ? nullptr : message.file.constData(), message.line,
            message.function.isEmpty() ? nullptr : message.function.constData(),
            message.category.isEmpty() ? nullptr : message.category.constData());
        if (previous_ != nullptr) {
            previous_(message.type, context, message.text);
        } else {
            const QByteArray text = message.text.toLocal8Bit();
            std::fprintf(stderr, "%s\n", text.constData());
        }
    }
}

QString StartGuard::Reason(const std::vector<QString>& windowSystemMessages) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    for (QString text : windowSystemMessages) {
        text = text.simplified();
        if (!text.isEmpty()) return text;
    }
    return platform.isEmpty()
               ? QStringLiteral("Qt could not start its window system")
               : QStringLiteral("Qt could not start the window system '%1' (QT_QPA_PLATFORM)")
                     .arg(QString::fromLocal8Bit(platform));
}

}  // namespace sorvane::ui
