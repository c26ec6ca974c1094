// The whole program as main() runs it, in this process: the game folder it
// works in, the UTF-8 log, and the folder chooser answered through the window
// layer's hook, with the chosen folder remembered per user. Each test builds
// and ends its own application object, so this suite has a main of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/dinput/fake/FakeDirectInput.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/SelectDirectory.h"
#include "tests/input/LogCapture.h"
#include "ui/Program.h"
#include "ui/Unit1.h"

namespace {

namespace fs = std::filesystem;
using sorvane::testing::Init;
using sorvane::testing::JoypadSetup;
using sorvane::testing::KeyboardSetup;
using sorvane::testing::Rel;

// Runs once the program's event loop is going (its window is shown), then the
// window is closed. Set by a test before it runs the program.
std::function<void()> g_whileRunning;
bool g_ran = false;

void ScheduleWhileRunning() {
    QTimer::singleShot(0, qApp, [] {
        g_ran = true;
        if (g_whileRunning) g_whileRunning();
        if (Form1 != nullptr) Form1->close();
    });
}
Q_COREAPP_STARTUP_FUNCTION(ScheduleWhileRunning)

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type begin = 0;
    for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin)) {
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    if (begin < text.size()) lines.push_back(text.substr(begin));
    return lines;
}

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        std::string pattern = (fs::temp_directory_path() / "sorvane-program-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root_ = pattern;
        start_ = root_ / "start";
        home_ = root_ / "home";
        fs::create_directories(start_);
        fs::create_directories(home_);
        fs::create_directories(root_ / "config");
        previous_dir_ = fs::current_path();
        fs::current_path(start_);
        previous_home_ = qgetenv("HOME");
        qputenv("HOME", home_.c_str());
        // The remembered folder goes here rather than into the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Q(root_ / "config"));
        previous_box_hook_ = SetMessageBoxHook([](const QString& text, const QString&, int) {
            ADD_FAILURE() << "unexpected message box: " << text.toStdString();
            return IDCANCEL;
        });
        g_whileRunning = nullptr;
        g_ran = false;
    }
    ~ProgramTest() override {
        SetMessageBoxHook(previous_box_hook_);
        SetSelectDirectoryHook(nullptr);
        g_whileRunning = nullptr;
        fs::current_path(previous_dir_);
        qputenv("HOME", previous_home_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    /// Runs the program with these arguments after the program's name.
    int Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "sorvane-config");
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        return sorvane::ui::RunProgram(static_cast<int>(arguments.size()), argv.data());
    }

    /// A folder under the test's root with a settings file holding `window`.
    fs::path GameFolder(const std::string& name, const char* window) {
        const fs::path folder = root_ / name;
        fs::create_directories(folder);
        std::ofstream(folder / "Sorvane.inf", std::ios::binary) << "WINDOW=" << window << "\r\n";
        return folder;
    }

    /// While the program runs, notes what the window shows for WINDOW and the
    /// folder it works in.
    void WatchWindow() {
        g_whileRunning = [this] {
            if (Form1 == nullptr) return;
            seen_.window = Form1->WindowSetting->ItemIndex();
            seen_.folder = fs::current_path();
        };
    }
    struct Seen {
        int window = -99;
        fs::path folder;
    };

    sorvane::fake::FakeDirectInput fake;
    fs::path root_, start_, home_;
    Seen seen_;

private:
    fs::path previous_dir_;
    QByteArray previous_home_;
    MessageBoxHook previous_box_hook_;
};

TEST_F(ProgramTest, WorksInTheGivenGameFolder) {
    const fs::path game = GameFolder("game", "1");
    WatchWindow();
    EXPECT_EQ(Run({game.string()}), 0);
    EXPECT_TRUE(g_ran);
    EXPECT_EQ(seen_.window, 1) << "the window shows the game folder's file";
    EXPECT_EQ(seen_.folder, game);
    EXPECT_FALSE(fs::exists(start_ / "Sorvane.inf"));
    EXPECT_TRUE(fs::is_empty(home_));
}

TEST_F(ProgramTest, WithoutGameFolderWorksInTheCurrentOne) {
    std::ofstream(start_ / "Sorvane.inf", std::ios::binary) << "WINDOW=1\r\n";
    WatchWindow();
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(seen_.window, 1);
    EXPECT_EQ(seen_.folder, start_);
}

TEST_F(ProgramTest, GameFolderNamedLikeAQtOptionIsOnlyAFolder) {
    const fs::path game = GameFolder("-reverse", "1");
    bool reversed = true;
    g_whileRunning = [&] {
        reversed = QApplication::layoutDirection() == Qt::RightToLeft;
        seen_.folder = fs::current_path();
    };
    fs::current_path(root_);
    EXPECT_EQ(Run({"--", "-reverse"}), 0);
    EXPECT_FALSE(reversed) << "Qt must not see the program's arguments";
    EXPECT_EQ(seen_.folder, game);
}

// A game unpacked from a Shift-JIS archive: its folder's name is not UTF-8.
constexpr char kShiftJisName[] = "sjis\x93\xfa\x96\x7b";

TEST_F(ProgramTest, GameFolderNamedInShiftJisIsThatFolder) {
    const fs::path game = GameFolder(kShiftJisName, "1");
    WatchWindow();
    EXPECT_EQ(Run({game.string()}), 0);
    EXPECT_EQ(seen_.window, 1);
    EXPECT_EQ(seen_.folder, game);
}

TEST_F(ProgramTest, LogHoldsSetUpAndReleaseAsUtf8) {
    fake.AddPad(8);
    const fs::path game = GameFolder("game", "0");
    // A relative log name is taken from where the command was given, not the game folder.
    EXPECT_EQ(Run({"--log", "pads.log", game.string()}), 0);
    EXPECT_FALSE(fs::exists(game / "pads.log"));

    std::vector<std::string> expected = KeyboardSetup();
    expected.push_back(Init(LogCodeJoypadCount, 1));
    for (const std::string& record : JoypadSetup(0)) expected.push_back(record);
    expected.insert(expected.end(), {Rel(LogCodeKeyboardReleased), Rel(LogCodeJoypadReleased, 0),
                                     Rel(LogCodeDirectInputReleased)});
    EXPECT_EQ(Lines(ReadFile(start_ / "pads.log")), expected);
}

TEST_F(ProgramTest, LogReplacesAnOldFile) {
    std::ofstream(start_ / "old.log") << "an earlier run\n";
    EXPECT_EQ(Run({"--log", (start_ / "old.log").string()}), 0);
    const std::vector<std::string> lines = Lines(ReadFile(start_ / "old.log"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), Init(LogCodeDirectInputCreated));
}

// A log that cannot be written (here a full disk) is said once on standard
// error, with the system's reason, and the window runs as without a log.
TEST_F(ProgramTest, LogThatCannotBeWrittenIsSaidOnce) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    fake.AddPad(8);
    WatchWindow();
    ::testing::internal::CaptureStderr();
    const int status = Run({"--log", "/dev/full", GameFolder("game", "1").string()});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen_.window, 1) << "the window ran";
    // Qt may add warnings of its own (a missing runtime folder); ours are the
    // lines that name the program.
    std::vector<std::string> ours;
    for (const std::string& line : Lines(err)) {
        if (line.rfind("sorvane-config:", 0) == 0) ours.push_back(line);
    }
    EXPECT_EQ(ours, std::vector<std::string>{
                        std::string("sorvane-config: cannot write the log /dev/full: ") +
                        std::strerror(ENOSPC)});
}

// --choose-folder: where the chooser opens and what the program does with the answer.
class ChooseFolderTest : public ProgramTest {
protected:
    /// Answers the chooser with `answer` and records where it opened.
    void AnswerChooser(std::optional<fs::path> answer) {
        SetSelectDirectoryHook([this, answer](const QString& caption, const QString& start) {
            ++choosers_;
            caption_ = caption;
            opened_at_ = start.toStdString();
            return answer ? std::optional<QString>(Q(*answer)) : std::nullopt;
        });
    }
    int choosers_ = 0;
    QString caption_;
    fs::path opened_at_;
};

TEST_F(ChooseFolderTest, ChosenFolderIsTheGameFolder) {
    const fs::path game = GameFolder("game", "1");
    AnswerChooser(game);
    WatchWindow();
    EXPECT_EQ(Run({"--choose-folder"}), 0);
    EXPECT_EQ(choosers_, 1);
    EXPECT_FALSE(caption_.isEmpty());
    EXPECT_EQ(opened_at_, home_) << "nothing remembered yet: the home folder";
    EXPECT_EQ(seen_.window, 1);
    EXPECT_EQ(seen_.folder, game);
}

TEST_F(ChooseFolderTest, CancelEndsWithoutWindowOrFile) {
    AnswerChooser(std::nullopt);
    EXPECT_EQ(Run({"--choose-folder"}), 0);
    EXPECT_EQ(choosers_, 1);
    EXPECT_FALSE(g_ran) << "no event loop after a cancelled chooser";
    EXPECT_TRUE(fs::is_empty(start_));
    EXPECT_TRUE(fs::is_empty(home_));
    EXPECT_TRUE(fs::is_empty(root_ / "config")) << "a cancelled choice is not remembered";
}

TEST_F(ChooseFolderTest, OpensNextTimeAtTheFolderChosenLast) {
    const fs::path first = GameFolder("first", "0");
    AnswerChooser(first);
    EXPECT_EQ(Run({"--choose-folder"}), 0);
    fs::current_path(start_);

    const fs::path second = GameFolder("second", "1");
    AnswerChooser(second);
    WatchWindow();
    EXPECT_EQ(Run({"--choose-folder"}), 0);
    EXPECT_EQ(opened_at_, first);
    EXPECT_EQ(seen_.folder, second);
    fs::current_path(start_);

    AnswerChooser(std::nullopt);
    EXPECT_EQ(Run({"--choose-folder"}), 0);
    EXPECT_EQ(opened_at_, second);
}

TEST_F(ChooseFolderTest, RemovedFolderOpensAtHome) {
    const fs::path gone = GameFolder("gone", "0");
    AnswerChooser(gone);
    EXPECT_EQ(Run({"--choose-folder"}), 0);
    fs::current_path(start_);
    fs::remove_all(gone);

    AnswerChooser(std::nullopt);
    EXPECT_EQ(Run({"--choose-folder"}), 0);
    EXPECT_EQ(opened_at_, home_);
}

TEST_F(ChooseFolderTest, GivenGameFolderIsWhereItOpens) {
    const fs::path given = GameFolder("given", "0");
    const fs::path chosen = GameFolder("chosen", "1");
    AnswerChooser(chosen);
    WatchWindow();
    EXPECT_EQ(Run({"--choose-folder", given.string()}), 0);
    EXPECT_EQ(opened_at_, given);
    EXPECT_EQ(seen_.folder, chosen) << "the chosen folder wins over the given one";
    EXPECT_EQ(seen_.window, 1);
}

TEST_F(ChooseFolderTest, FolderNamedInShiftJisIsChosenAndRemembered) {
    const fs::path game = GameFolder(kShiftJisName, "1");
    GameFolder("sjis-other", "0");  // a neighbour, to be told apart
    // Qt's chooser lists the name with U+FFFD for the bytes it cannot decode
    // and answers with that text.
    AnswerChooser(game);
    WatchWindow();
    EXPECT_EQ(Run({"--choose-folder"}), 0);
    EXPECT_EQ(seen_.window, 1);
    EXPECT_EQ(seen_.folder, game);
    const QVariant remembered =
        QSettings(QStringLiteral("sorvane"), QStringLiteral("sorvane-config"))
            .value(QStringLiteral("lastGameFolder"));
    EXPECT_EQ(remembered.toByteArray().toStdString(), game.string());
    fs::current_path(start_);

    // Qt cannot open a folder it cannot name: the chooser opens where the
    // remembered one is listed, and from the command line it still works.
    AnswerChooser(std::nullopt);
    EXPECT_EQ(Run({"--choose-folder"}), 0);
    EXPECT_EQ(opened_at_, root_);
    AnswerChooser(game);
    EXPECT_EQ(Run({"--choose-folder", game.string()}), 0);
    EXPECT_EQ(opened_at_, root_);
    EXPECT_EQ(seen_.folder, game);
}

TEST_F(ChooseFolderTest, UnusableChoiceEndsWithStatus2) {
    const fs::path file = root_ / "a-file";
    std::ofstream(file) << "x";
    AnswerChooser(file);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"--choose-folder"}), 2);
    // Qt may have said something of its own before: the last line is ours.
    const std::vector<std::string> err = Lines(::testing::internal::GetCapturedStderr());
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.back(),
              "sorvane-config: the game folder '" + file.string() + "' is not a folder");
    EXPECT_FALSE(g_ran);
    EXPECT_TRUE(fs::is_empty(root_ / "config")) << "an unusable folder is not remembered";
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
