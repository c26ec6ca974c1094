// The command line of sorvane-config: which game folder, whether to ask for
// it, where to log. Parsed before any window exists, so that --help,
// --version and every mistake are answered without a display.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace sorvane::ui {

/// What the command line asks for.
struct CommandLine {
    enum class Action {
        Run,      // start the tool
        Help,     // print `text` on standard output, exit 0
        Version,  // print `text` on standard output, exit 0
        Error,    // print `text` on standard error, exit 2
    };
    Action action = Action::Run;
    /// GAME_DIR as given (possibly empty, which is no folder); std::nullopt
    /// when none was given (the current folder).
    std::optional<QString> gameDir;
    /// --choose-folder: ask for the game's folder before the window opens.
    bool chooseFolder = false;
    /// --log FILE, as given (possibly empty, which cannot be opened).
    std::optional<QString> logFile;
    /// Help: the help text; Version: "sorvane-config <version>"; Error: one
    /// line naming the problem, beginning with the program's name. Each ends
    /// with a line break.
    QString text;
};

/// The program's name as the command line and its messages show it.
inline constexpr const char* kProgramName = "sorvane-config";

/// Parses `arguments` (the first is the program itself and is ignored).
/// Never fails: an unknown option, an option without its value or more than
/// one GAME_DIR give Action::Error. Needs no application object.
CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace sorvane::ui
