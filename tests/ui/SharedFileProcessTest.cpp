// Sorvane.inf shared across processes: two copies of the window on one
// folder, each saving its own change, and a stress run against a writer that
// rewrites the file as fast as it can, as the game does when it counts
// screenshots, only without pause.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/ui/WindowFixture.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

const char kRoleVariable[] = "SORVANE_UI_SHARED_ROLE";
const char kFolderVariable[] = "SORVANE_UI_SHARED_FOLDER";
const char kMerged[] =
    "ファイル[Sorvane.inf]は他のプログラムによって変更されていました。"
    "変更していない設定はファイルの値を残しました。";

void Touch(const char* name) { std::ofstream(name).put('\n'); }
bool Exists(const char* name) { return ::access(name, F_OK) == 0; }

// Starts this test program again for the running test, as another process
// with `role`, in `folder`.
pid_t StartCopy(const char* role, const std::string& folder) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv(kRoleVariable, role, 1);
        ::setenv(kFolderVariable, folder.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()),
                                nullptr};
        ::execv(self.c_str(), argv.data());
        ::_exit(4);
    }
    return pid;
}

bool EndedWell(pid_t pid) {
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

class TwoCopiesTest : public WindowTest {};

TEST_F(TwoCopiesTest, EachKeepsTheOthersChange) {
    const char* role = std::getenv(kRoleVariable);
    if (role == nullptr) {
        WriteInf({{"WINDOW", "0"}, {"FRAMESKIP", "0"}, {"SSCOUNT", "5"}});
        const std::string folder = std::filesystem::current_path().string();
        const pid_t first = StartCopy("first", folder);
        const pid_t second = StartCopy("second", folder);
        EXPECT_TRUE(EndedWell(first)) << "the first copy failed (see its output)";
        EXPECT_TRUE(EndedWell(second)) << "the second copy failed (see its output)";
        std::map<std::string, std::string> values = InfValues();
        EXPECT_EQ(values["WINDOW"], "1") << "the first copy's change";
        EXPECT_EQ(values["FRAMESKIP"], "2") << "the second copy's change";
        EXPECT_EQ(values["SSCOUNT"], "5");
        return;
    }

    std::filesystem::current_path(std::getenv(kFolderVariable));
    StartWindow();
    if (std::strcmp(role, "first") == 0) {
        ClickItem(Form1->WindowSetting, 1);
        Touch("first.ready");
        ASSERT_TRUE(RunUntil([] { return Exists("second.ready"); }));
        Click(Form1->SaveButton);
        EXPECT_EQ(PaneLines().size(), 1u);
        Touch("first.saved");
    } else {
        ClickItem(Form1->FrameSkipSetting, 2);
        Touch("second.ready");
        ASSERT_TRUE(RunUntil([] { return Exists("first.saved"); }));
        Click(Form1->SaveButton);
        EXPECT_EQ(PaneLines().back(), kMerged);
        EXPECT_EQ(Form1->WindowSetting->ItemIndex(), 1) << "shows the first copy's change";
    }
}

// The writer: reads the file, adds one to SSCOUNT and puts the file back by
// rename, as fast as it can, until "stop" appears; then writes how many
// increments it made to `report`. Runs in a forked child of a threaded
// program, so it keeps to system calls and fixed buffers.
[[noreturn]] void RunWriter(int report) {
    long written = 0;
    std::array<char, 4096> file{};
    std::array<char, 4096> out{};
    while (::access("stop", F_OK) != 0) {
        const int in = ::open("Sorvane.inf", O_RDONLY);
        if (in < 0) continue;
        const ssize_t n = ::read(in, file.data(), file.size() - 1);
        ::close(in);
        if (n <= 0) continue;
        file[static_cast<std::size_t>(n)] = '\0';
        const char* count = std::strstr(file.data(), "SSCOUNT=");
        if (count == nullptr) continue;
        const char* digits = count + 8;
        char* end = nullptr;
        const long value = std::strtol(digits, &end, 10);
        const int head = static_cast<int>(digits - file.data());
        const int length =
            std::snprintf(out.data(), out.size(), "%.*s%ld%s", head, file.data(), value + 1, end);
        const int tmp = ::open("Sorvane.inf.writer", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (tmp < 0) continue;
        const bool whole = ::write(tmp, out.data(), static_cast<std::size_t>(length)) == length;
        ::close(tmp);
        if (whole && ::rename("Sorvane.inf.writer", "Sorvane.inf") == 0) ++written;
    }
    [[maybe_unused]] ssize_t sent = ::write(report, &written, sizeof written);
    ::_exit(0);
}

class SharedFileStressTest : public WindowTest {};

// The number of saves comes from SORVANE_STRESS_SAVES (default 200, a few
// seconds); the benchmark run uses 1000.
//
// While the writer runs, nothing about the counter can be promised: the writer
// reads the file, adds one and renames, so when it reads just before one of
// our renames and renames just after, it rolls back our save itself. What the
// tool does promise: every save leaves a whole file, and a save made once the
// other program has stopped keeps its counter and carries the user's change.
// The increments lost on the way are a measurement, recorded, not judged.
TEST_F(SharedFileStressTest, SavesAgainstAFastWriterKeepItsIncrements) {
    const char* wanted = std::getenv("SORVANE_STRESS_SAVES");
    const int saves = wanted != nullptr ? std::atoi(wanted) : 200;
    WriteInf({{"WINDOW", "0"}, {"SSCOUNT", "0"}, {"MUSICVOLUME", "10"}});
    StartWindow();

    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) RunWriter(pipe_fds[1]);
    ::close(pipe_fds[1]);

    int merged = 0;
    int broken = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < saves; ++i) {
        ClickItem(Form1->WindowSetting, (i + 1) % 2);  // a change of the user's each time
        Click(Form1->SaveButton);
        if (PaneLines().back() == kMerged) ++merged;
        // One read of whatever stands there now, ours or the writer's.
        auto values = InfValues();
        if (values["MUSICVOLUME"] != "10" || values["SSCOUNT"].empty() ||
            values["WINDOW"].empty()) {
            ++broken;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Touch("stop");
    long increments = 0;
    EXPECT_EQ(::read(pipe_fds[0], &increments, sizeof increments),
              static_cast<ssize_t>(sizeof increments));
    ::close(pipe_fds[0]);
    ASSERT_TRUE(EndedWell(writer));
    EXPECT_EQ(broken, 0) << "saves that left a file without its settings";

    const long final_count = std::stol(InfValues()["SSCOUNT"]);
    const long lost = increments - final_count;
    std::cout << saves << " saves in " << seconds << " s (" << merged << " merged), writer made "
              << increments << " increments, file holds " << final_count << ": " << lost
              << " lost\n";
    RecordProperty("saves", saves);
    RecordProperty("writer_increments", static_cast<int>(increments));
    RecordProperty("lost_increments", static_cast<int>(lost));
    RecordProperty("merged_saves", merged);

    // The writer has stopped: one more change of the user's, one more save.
    const int last = saves % 2 == 0 ? 1 : 0;
    ClickItem(Form1->WindowSetting, last);
    Click(Form1->SaveButton);
    auto values = InfValues();
    EXPECT_EQ(values["SSCOUNT"], std::to_string(final_count)) << "the other program's counter";
    EXPECT_EQ(values["WINDOW"], std::to_string(last)) << "the user's last change";
    EXPECT_EQ(values["MUSICVOLUME"], "10");
}

}  // namespace
}  // namespace sorvane::ui::test
