// See CommandLine.h.
#include "ui/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#ifndef SORVANE_VERSION
#error "the build defines SORVANE_VERSION"
#endif

namespace sorvane::ui {

namespace {

QString Program() { return QString::fromLatin1(kProgramName); }

CommandLine Failure(const QString& problem) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.text = Program() + QStringLiteral(": ") + problem + QLatin1Char('\n');
    return line;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits Sorvane.inf, the settings file of the shooting game Sorvane, in "
                       "GAME_DIR\n(default: the current folder)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and exits."));
    const QCommandLineOption choose(
        QStringLiteral("choose-folder"),
        QStringLiteral("Asks for the game's folder before the window opens. The chooser opens at "
                       "GAME_DIR if given, else at the folder chosen last time."));
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("Writes the records of the keyboard and joypad "
                                                "set-up and release to FILE, as UTF-8 text."),
                                 QStringLiteral("FILE"));
    parser.addOptions({help, version, choose, log});
    parser.addPositionalArgument(
        QStringLiteral("GAME_DIR"),
        QStringLiteral("The game's folder, where Sorvane.inf is read and written."),
        QStringLiteral("[GAME_DIR]"));

    // The parser wants the program's own name first, even from an empty command line.
    if (!parser.parse(arguments.isEmpty() ? QStringList{Program()} : arguments)) {
        // Qt's own texts name an unknown option without its dashes.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.front();
            return Failure(
                QStringLiteral("unknown option '%1%2' (see --help)")
                    .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
        }
        QString problem = parser.errorText();
        if (problem.endsWith(QLatin1Char('.'))) problem.chop(1);
        if (!problem.isEmpty()) problem[0] = problem[0].toLower();
        return Failure(problem);
    }

    CommandLine line;
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        line.text = parser.helpText();
        // The usage line names the program as it is installed, not the path
        // it was started by.
        const QString usage = QStringLiteral("Usage: ");
        const qsizetype end = line.text.indexOf(QStringLiteral(" [options]"));
        if (line.text.startsWith(usage) && end > usage.size())
            line.text.replace(usage.size(), end - usage.size(), Program());
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        line.text = Program() + QStringLiteral(" " SORVANE_VERSION "\n");
        return line;
    }
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1) {
        return Failure(QStringLiteral("only one game folder can be given, not %1: '%2'")
                           .arg(folders.size())
                           .arg(folders.join(QStringLiteral("', '"))));
    }
    if (!folders.isEmpty()) line.gameDir = folders.front();
    line.chooseFolder = parser.isSet(choose);
    if (parser.isSet(log)) line.logFile = parser.value(log);
    return line;
}

}  // namespace sorvane::ui
