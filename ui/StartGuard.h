// Guards the creation of the application object against a missing display.
// Qt ends the process with abort() when it cannot open its window system,
// after several lines of its own ("Reinstalling the application may fix this
// problem"). While a guard lives, Qt's messages are held back; if Qt gives up,
// the program says why in one line on standard error and ends with
// kNoDisplayStatus instead. When the guard ends normally the held messages
// are passed on as Qt would have printed them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace sorvane::ui {

/// The exit status when no window can be opened (listed in the manual page).
inline constexpr int kNoDisplayStatus = 3;

class StartGuard {
public:
    /// Installs the guard's message handler; only one guard may live at a time.
    StartGuard();
    /// Restores the previous handler and passes the held messages on to it.
    ~StartGuard();
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

    /// The reason given after "no display: " for the held messages and the
    /// environment (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY). Never empty.
    static QString Reason(const std::vector<QString>& windowSystemMessages);

    struct Held {
        QtMsgType type;
        QByteArray category;
        QByteArray file;
        QByteArray function;
        int line;
        QString text;
    };

private:
    QtMessageHandler previous_ = nullptr;
};

}  // namespace sorvane::ui
