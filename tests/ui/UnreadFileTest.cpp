// A settings file that exists but was not read whole: the pane says why at
// start-up, and the first save asks before it replaces the file, also when
// the save comes from the close question.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/settings/SettingLines.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

const char kCutShortQuestion[] =
    "設定ファイル[Sorvane.inf]を最後まで読み込めませんでした。\n"
    "保存すると、読み込めなかった設定は失われます。\n"
    "このまま保存しますか？";
const char kDuplicateQuestion[] =
    "ジョイパッドのボタン設定が重複しています。\nこのまま保存しますか？";
const char kCloseQuestion[] = "設定が保存されていません。\n設定を保存して、終了しますか？";
const char kSaved[] = "設定をファイルに保存しました。";

// A line holding a single blank stops the reading: the keys after it are lost
// to the window, and so is the key the record does not know.
const char kCutFile[] = "WINDOW=1\r\n \r\nMUSICVOLUME=50\r\nOTHER=7\r\n";
// The rejected line is quoted without its line break: one line in the pane.
const char kCutMessage[] = "ファイル[Sorvane.inf]が解析できません。行番号:2: ";

void WriteBytes(const std::string& bytes) {
    std::ofstream("Sorvane.inf", std::ios::binary | std::ios::trunc) << bytes;
}

// A valid first line, then comment lines: 2 MiB, longer than any file the
// store can hold, so reading stops before its end.
std::string SettingsThenComments() {
    std::string text = "WINDOW=1\r\n";
    while (text.size() < 2 * 1024 * 1024)
        text += "; a comment line that makes the file far too long\r\n";
    return text;
}

// What the settings file is at start-up and what the pane says about it.
struct StartCase {
    const char* name;
    std::function<bool()> prepare;  // false: the case cannot be set up here
    std::vector<std::string> pane;
    bool asks;  // the first save asks before replacing the file
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class UnreadFileStartTest : public WindowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(UnreadFileStartTest, ReportsAndAsksOnlyForAFileNotReadWhole) {
    const StartCase& c = GetParam();
    if (!c.prepare()) GTEST_SKIP() << "cannot be set up on this machine";
    AttachPads({10});
    StartWindow();
    EXPECT_EQ(PaneLines(), c.pane);
    EXPECT_FALSE(Form1->Modified);

    ClickItem(Form1->WindowSetting, 1);
    if (c.asks) Answer({IDNO});
    Click(Form1->SaveButton);
    ASSERT_EQ(Boxes().size(), c.asks ? 1u : 0u);
    if (c.asks) {
        EXPECT_EQ(Boxes()[0].text, kCutShortQuestion);
        EXPECT_EQ(Boxes()[0].caption, "[Sorvane]Configuration tool");
        EXPECT_EQ(Boxes()[0].flags, 0x34);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadFileStartTest,
    ::testing::Values(StartCase{"Missing", [] { return true; }, {}, false},
                      StartCase{"Empty",
                                [] {
                                    WriteBytes("");
                                    return true;
                                },
                                {},
                                false},
                      StartCase{"ReadWhole",
                                [] {
                                    WriteBytes(
                                        "WINDOW=1\r\n; a comment\r\n\r\n[Section]\r\nOTHER=2\r\n");
                                    return true;
                                },
                                {},
                                false},
                      StartCase{"RejectedLine",
                                [] {
                                    WriteBytes(kCutFile);
                                    return true;
                                },
                                {kCutMessage},
                                true},
                      // Reading this file at offset 0 fails with an I/O error (unmapped memory).
                      StartCase{"ReadError",
                                [] {
                                    if (::access("/proc/self/mem", R_OK) != 0) return false;
                                    std::filesystem::create_symlink("/proc/self/mem",
                                                                    "Sorvane.inf");
                                    return true;
                                },
                                {"ファイル[Sorvane.inf]が読み込めません。"},
                                true},
                      StartCase{"DirectoryInItsPlace",
                                [] {
                                    std::filesystem::create_directory("Sorvane.inf");
                                    return true;
                                },
                                {"ファイル[Sorvane.inf]が開けません。"},
                                true},
                      StartCase{"LongerThanAnySettingsFile",
                                [] {
                                    WriteBytes(SettingsThenComments());
                                    return true;
                                },
                                {"ファイル[Sorvane.inf]が読み込めません。"},
                                true},
                      // 3 GiB that cost no disk: a valid line, then zero bytes,
                      // the first piece of which stops the reading (quoted as
                      // the empty text it is up to its first zero byte).
                      StartCase{"HugeSparse",
                                [] {
                                    WriteBytes("WINDOW=1\r\n");
                                    return ::truncate("Sorvane.inf", std::int64_t{3} << 30) == 0;
                                },
                                {"ファイル[Sorvane.inf]が解析できません。行番号:2:"},
                                true},
                      // Never waited on: the window starts and says so.
                      StartCase{"FifoInItsPlace",
                                [] { return ::mkfifo("Sorvane.inf", 0666) == 0; },
                                {"ファイル[Sorvane.inf]が開けません。"},
                                true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class UnreadFileTest : public WindowTest {};

TEST_F(UnreadFileTest, NoKeepsTheFileAndYesReplacesItOnce) {
    AttachPads({10});
    WriteBytes(kCutFile);
    StartWindow();
    EXPECT_EQ(Form1->WindowSetting->ItemIndex(), 1);
    EXPECT_EQ(Form1->MusicVolumeBar->Position(), 0) << "the key after the rejected line";
    ClickItem(Form1->FrameSkipSetting, 1);

    Answer({IDNO});
    Click(Form1->SaveButton);
    EXPECT_EQ(InfBytes().value(), kCutFile);
    EXPECT_EQ(PaneLines(), std::vector<std::string>{kCutMessage});
    EXPECT_TRUE(Form1->Modified);
    EXPECT_EQ(Form1->Settings.FRAMESKIP, 0) << "nothing is taken from the controls";

    Answer({IDYES});
    Click(Form1->SaveButton);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(InfBytes().value(),
              "WINDOW=1\r\nSHOT=0\r\nBOMB=1\r\nCHANGE=2\r\nREVERSE=3\r\nPAUSE=4\r\nSSHOT=5\r\n"
              "FORMTYPE=0\r\nFRAMESKIP=1\r\nANTIALIAS=1\r\nFRAMEVIEW=0\r\nSCREENSHOT=0\r\n"
              "STARTUP=0\r\nVIEWCAPSULE=0\r\nMUSICVOLUME=0\r\nSEVOLUME=0\r\nVOICE=0\r\n"
              "SSCOUNT=0\r\n" +
                  settings::testing::LaterRowLines());
    EXPECT_EQ(PaneLines(), std::vector<std::string>{kSaved});
    EXPECT_FALSE(Form1->Modified);

    // Agreed once: later saves write without asking.
    ClickItem(Form1->FrameSkipSetting, 2);
    Click(Form1->SaveButton);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(InfValues()["FRAMESKIP"], "2");
}

TEST_F(UnreadFileTest, DuplicateQuestionComesFirst) {
    AttachPads({10});
    WriteBytes("SHOT=0\r\nBOMB=0\r\n \r\n");
    StartWindow();
    Answer({IDYES, IDNO});
    Click(Form1->SaveButton);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, kDuplicateQuestion);
    EXPECT_EQ(Boxes()[1].text, kCutShortQuestion);
    EXPECT_EQ(InfBytes().value(), "SHOT=0\r\nBOMB=0\r\n \r\n");

    // No to the duplicate question ends the save before the second question.
    Answer({IDNO});
    Click(Form1->SaveButton);
    EXPECT_EQ(Boxes().size(), 3u);
}

TEST_F(UnreadFileTest, NoOnClosingKeepsTheWindowOpen) {
    AttachPads({10});
    WriteBytes(kCutFile);
    StartWindow();
    ClickItem(Form1->FrameSkipSetting, 1);
    Answer({IDYES, IDNO});
    Click(Form1->CloseButton);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, kCloseQuestion);
    EXPECT_EQ(Boxes()[1].text, kCutShortQuestion);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form1->Modified);
    EXPECT_EQ(InfBytes().value(), kCutFile);
}

// Permissions do not bind root, so this case runs in a child process of the
// test program that has given up root (as "nobody") before it starts.
const char kChildVariable[] = "SORVANE_UI_UNPRIVILEGED_CHILD";

TEST_F(UnreadFileTest, FileThatCannotBeOpenedIsKeptUnasked) {
    if (std::getenv(kChildVariable) == nullptr) {
        const std::string filter =
            std::string("--gtest_filter=") +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::vector<char*> argv{const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()),
                                nullptr};
        ::setenv(kChildVariable, "1", 1);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The parent's current directory is its private temporary one.
            if (::chdir("/") != 0) ::_exit(3);
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
            ::execv(self.c_str(), argv.data());
            ::_exit(4);
        }
        ::unsetenv(kChildVariable);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed (see its output)";
        return;
    }

    const char kOld[] = "WINDOW=1\r\nOTHER=7\r\n";
    WriteBytes(kOld);
    ASSERT_EQ(::chmod("Sorvane.inf", 0200), 0);
    AttachPads({10});
    StartWindow();
    EXPECT_EQ(PaneLines(), std::vector<std::string>{"ファイル[Sorvane.inf]が開けません。"});
    EXPECT_EQ(Form1->WindowSetting->ItemIndex(), 0) << "nothing was read";

    ClickItem(Form1->FrameSkipSetting, 1);
    Answer({IDNO});
    Click(Form1->SaveButton);
    ASSERT_EQ(::chmod("Sorvane.inf", 0600), 0);
    EXPECT_EQ(InfBytes().value(), kOld);
    ASSERT_EQ(::chmod("Sorvane.inf", 0200), 0);

    Answer({IDYES});
    Click(Form1->SaveButton);
    EXPECT_EQ(PaneLines(), std::vector<std::string>{kSaved});
    struct stat st {};
    ASSERT_EQ(::stat("Sorvane.inf", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0200u) << "the file keeps its permissions";
    ASSERT_EQ(::chmod("Sorvane.inf", 0600), 0);
    const std::map<std::string, std::string> values = InfValues();
    EXPECT_EQ(values.size(), kGameSettingFields.size());
    EXPECT_EQ(values.at("FRAMESKIP"), "1");
    EXPECT_EQ(values.count("OTHER"), 0u) << "what could not be read is gone, as the user agreed";
}

}  // namespace
}  // namespace sorvane::ui::test
