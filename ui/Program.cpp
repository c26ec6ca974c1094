// See Program.h. Everything that can go wrong with the command line is found
// before the application object exists: the window system is only needed
// once there is a window to show. No file is touched before the window system
// is up, so a start without a display leaves everything as it was.
#include "ui/Program.h"

#include <fcntl.h>
#include <unistd.h>
#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "diagnostics/WriteLog.h"
#include "input/COrunInput.h"
#include "platform/vcl/FontConfigAhead.h"
#include "platform/vcl/TApplication.h"
#include "ui/ApplicationSetup.h"
#include "ui/CommandLine.h"
#include "ui/FileName.h"
#include "ui/GameFolder.h"
#include "ui/SessionBus.h"
#include "ui/StartGuard.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

namespace sorvane::ui {

namespace {

void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = DisplayFileName(text).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

int Refuse(const QString& problem) {
    Print(stderr,
          QString::fromLatin1(kProgramName) + QStringLiteral(": ") + problem + QLatin1Char('\n'));
    return 2;
}

// The log file for the whole run; the input devices report their release
// while the windows are destroyed, so this must outlive the application.
class LogFile {
public:
    LogFile() = default;
    ~LogFile() {
        if (!open_) return;
        SetLogWriteFailureHandler({});
        CloseLogStream();
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// Whether `path` could be opened by Open, found without creating or
    /// changing anything; returns the system's reason when it could not.
    static QString Check(const std::filesystem::path& path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return {};
        }
        if (errno != ENOENT) return Reason(errno);
        // A new file: its folder must exist and take it.
        const std::filesystem::path parent =
            path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        if (::access(parent.c_str(), W_OK | X_OK) != 0) return Reason(errno);
        return {};
    }

    /// Opens `path` (created or truncated); on failure returns the system's reason.
    /// A record that cannot be written later (a full disk) is said once on
    /// standard error, naming the log as `name`; the window goes on.
    QString Open(const std::filesystem::path& path, const QString& name) {
        errno = 0;
        open_ = OpenLogStream(path.c_str(), LogStreamEncoding::Utf8);
        if (!open_) return Reason(errno);
        SetLogWriteFailureHandler([name](int error) {
            Print(stderr,
                  QString::fromLatin1(kProgramName) +
                      QStringLiteral(": cannot write the log %1: %2\n").arg(name, Reason(error)));
        });
        return {};
    }

private:
    static QString Reason(int error) {
        return QString::fromLocal8Bit(std::strerror(error != 0 ? error : EINVAL));
    }

    bool open_ = false;
};

}  // namespace

int RunProgram(int argc, char** argv) {
    QStringList arguments;
    // Names are taken as the bytes they are: a game folder unpacked from a
    // Shift-JIS archive need not be UTF-8.
    for (int i = 0; i < argc; ++i) arguments << DecodeFileName(argv[i]);
    const CommandLine line = ParseCommandLine(arguments);
    switch (line.action) {
        case CommandLine::Action::Help:
        case CommandLine::Action::Version:
            Print(stdout, line.text);
            return 0;
        case CommandLine::Action::Error:
            Print(stderr, line.text);
            return 2;
        case CommandLine::Action::Run:
            break;
    }

    if (line.logFile && line.logFile->isEmpty())
        return Refuse(QStringLiteral("--log needs a file name"));
    // A relative log path means the folder the command was given in, not the game's.
    std::filesystem::path logPath;
    if (line.logFile) {
        std::error_code ignored;
        logPath = std::filesystem::absolute(EncodeFileNameStd(*line.logFile), ignored);
    }
    const auto logProblem = [&](const QString& reason) {
        return Refuse(
            QStringLiteral("cannot open the log file '%1': %2").arg(*line.logFile, reason));
    };
    if (line.gameDir) {
        if (const QString problem = EnterGameFolder(*line.gameDir); !problem.isEmpty())
            return Refuse(problem);
    }
    // Opening empties the log, which waits until a window can be shown.
    if (line.logFile) {
        if (const QString reason = LogFile::Check(logPath); !reason.isEmpty())
            return logProblem(reason);
    }

    // The window layer sees none of our arguments: Qt would take a GAME_DIR
    // such as "-reverse" for one of its own options.
    int qtArgc = 1;
    char name[] = "sorvane-config";
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : name, nullptr};
    // Before any thread: this may set an environment variable.
    SkipHopelessBusAutolaunch();
    // The fonts' configuration loads while the window system starts.
    FontConfigAhead fonts;
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
    QCoreApplication::setApplicationVersion(QStringLiteral(SORVANE_VERSION));
    LogFile log;  // outlives the application: see LogFile
    std::optional<StartGuard> guard(std::in_place);
    TApplication application(qtArgc, qtArgv);
    guard.reset();
    // The first widget starts the accessibility bridge, which loads the D-Bus
    // library; started here, that load is done before the joypads' thread
    // loads SDL and its libraries, instead of waiting for the dynamic loader
    // in the middle of building the window.
    QAccessible::isActive();
    // The joypads' start (SDL, the Wine prefix of the game folder) runs while
    // the rest starts and the window is built; the window's detection of
    // joypads waits for it. With the folder still to be chosen, it waits for
    // the choice.
    if (!line.chooseFolder) COrunInput::StartAhead();
    if (line.logFile) {
        if (const QString reason = log.Open(logPath, *line.logFile); !reason.isEmpty())
            return logProblem(reason);
    }
    // Wayland compositors match the window to its desktop entry by this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    try {
        Application->Initialize();
        // The forms' face is chosen from the loaded configuration.
        fonts.Wait();
        PrepareApplication(*Application);
        if (line.chooseFolder) {
            const std::optional<QString> folder =
                ChooseGameFolder(line.gameDir ? CurrentFolder() : QString());
            if (!folder) return 0;
            if (const QString problem = EnterGameFolder(*folder); !problem.isEmpty())
                return Refuse(problem);
            RememberGameFolder(*folder);
            COrunInput::StartAhead();
        }
        Application->CreateForm(Form1);
        // The About box is built when the banner first opens it.
        Application->CreateForm(Form3);
        Application->Run();
    } catch (...) {
        // The standard error box: never an empty one.
        TApplication::HandleException();
    }
    return 0;
}

}  // namespace sorvane::ui
