// Saves that are killed: a process killed at any moment of a save leaves
// either the old or the new file, whole, and at most one temporary file,
// which a later save removes together with every other leftover of a dead
// process, and with nothing else. On Windows the second process is the
// helper program settings_save_child, killed with TerminateProcess.
#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "settings/AtomicFile.h"
#include "settings/COrunInf.h"
#include "tests/settings/SaveVersions.h"
#include "tests/settings/TempKinds.h"
#include "tests/settings/TestFiles.h"
#if defined(_WIN32)
#include "tests/settings/SaveChild.h"
#endif

namespace sorvane::settings {
namespace {

using testing::kBothTempKinds;
using testing::KeyOf;
using testing::kVersionItems;
using testing::Progress;
using testing::ReadBytes;
using testing::TempDir;
using testing::TempKindCaseName;
using testing::TempKindScope;
using testing::TextOf;
using testing::UnnamedFilesIn;
using testing::VersionIn;
using testing::WriteBytes;

class SaveWithKind : public ::testing::TestWithParam<AtomicFile::TempKind> {
protected:
    void SetUp() override {
        if (GetParam() == AtomicFile::TempKind::kUnnamedFirst && !UnnamedFilesIn(dir_.Path())) {
            GTEST_SKIP() << "the file system of " << dir_.Path() << " has no unnamed files";
        }
    }

    TempKindScope kind_{GetParam()};
    TempDir dir_;
};

#if defined(_WIN32)
using ProcessId = DWORD;

// The id of a process that has ended, with no handle to it left open.
ProcessId DeadProcess() {
    testing::ChildProcess child("exit");
    if (!child.Started()) return 0;
    child.Wait();
    return child.Id();
}

// Gone: no process has the id, or the one that has it has ended (the system
// may keep an ended process a moment after its last handle was closed).
bool ProcessGone(ProcessId pid) {
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

ProcessId ThisProcess() { return ::GetCurrentProcessId(); }
#else
using ProcessId = pid_t;

// The id of a process that has ended and been reaped.
ProcessId DeadProcess() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

bool ProcessGone(ProcessId pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

ProcessId ThisProcess() { return ::getpid(); }
#endif

std::string TempName(const std::string& name, ProcessId pid, const std::string& counter) {
    return "." + name + "." + std::to_string(pid) + "-" + counter + ".tmp";
}

class SaveLeftovers : public SaveWithKind {};

TEST_P(SaveLeftovers, OnlyThoseOfDeadProcessesAreRemoved) {
    const ProcessId dead = DeadProcess();
    const std::string d = std::to_string(dead);
    ASSERT_TRUE(ProcessGone(dead));
#if defined(_WIN32)
    // Another process that runs: a helper that waits until it is killed.
    testing::ChildProcess waiting("wait");
    ASSERT_TRUE(waiting.Started());
    const ProcessId other = waiting.Id();
    const ProcessId first = other;
    // Windows process ids are 32-bit; one beyond that range is no id.
    const std::string no_such_id = "4294967296";
#else
    const ProcessId other = ::getppid();
    const ProcessId first = 1;
    const std::string no_such_id = "4194305";
#endif
    struct Case {
        const char* name;
        std::string file;
        bool removed;
    };
    // clang-format off
    std::vector<Case> cases = {
        {"DeadProcess",             TempName("Sorvane.inf", dead, "0"), true},
        {"DeadProcessLaterSave",    TempName("Sorvane.inf", dead, "4294967295"), true},
        {"ThisProcess",             TempName("Sorvane.inf", ThisProcess(), "0"), false},
        {"ParentProcess",           TempName("Sorvane.inf", other, "3"), false},
        {"FirstProcess",            TempName("Sorvane.inf", first, "0"), false},
        {"AnotherFile",             TempName("Other.inf", dead, "0"), false},
        {"NameIsAPrefix",           TempName("Sorvane.in", dead, "0"), false},
        {"NoLeadingDot",            "Sorvane.inf." + d + "-0.tmp", false},
        {"NoCounter",               ".Sorvane.inf." + d + ".tmp", false},
        {"EmptyCounter",            ".Sorvane.inf." + d + "-.tmp", false},
        {"EmptyProcess",            ".Sorvane.inf.-0.tmp", false},
        {"ProcessZero",             ".Sorvane.inf.0-0.tmp", false},
        {"LeadingZeroProcess",      ".Sorvane.inf.0" + d + "-0.tmp", false},
        {"LeadingZeroCounter",      TempName("Sorvane.inf", dead, "01"), false},
        {"SignedProcess",           ".Sorvane.inf.+" + d + "-0.tmp", false},
        {"NegativeCounter",         TempName("Sorvane.inf", dead, "-1"), false},
        {"HexCounter",              TempName("Sorvane.inf", dead, "0x1"), false},
        {"CounterTooLarge",         TempName("Sorvane.inf", dead, "4294967296"), false},
        {"NoSuchProcessId",         ".Sorvane.inf." + no_such_id + "-0.tmp", false},
        {"BlankInside",             ".Sorvane.inf." + d + " -0.tmp", false},
        {"UpperCaseEnding",         ".Sorvane.inf." + d + "-0.TMP", false},
        {"MoreAfterTheEnding",      TempName("Sorvane.inf", dead, "0") + ".bak", false},
        {"MoreBeforeTheEnding",     ".Sorvane.inf." + d + "-0-1.tmp", false},
    };
    // clang-format on
#if defined(_WIN32)
    // Names that differ only in case name one file there.
    std::erase_if(cases, [](const Case& c) { return std::string(c.name) == "UpperCaseEnding"; });
#endif
    WriteBytes(dir_.File("Sorvane.inf"), "OLD=1\r\n");
    for (const Case& c : cases) WriteBytes(dir_.File(c.file), c.name);
    // A link and a folder under a dead process's name are not ours either;
    // the link's file must survive too.
    const std::string folder = TempName("Sorvane.inf", dead, "8");
    std::filesystem::create_directory(dir_.File(folder));
#if !defined(_WIN32)  // symbolic links
    WriteBytes(dir_.File("victim.txt"), "keep");
    const std::string link = TempName("Sorvane.inf", dead, "7");
    std::filesystem::create_symlink("victim.txt", dir_.File(link));
#endif

    COrunInf inf;
    ASSERT_TRUE(inf.Save(dir_.File("Sorvane.inf").c_str()));

    const std::set<std::string> entries = dir_.Entries();
    for (const Case& c : cases) {
        EXPECT_EQ(entries.count(c.file), c.removed ? 0u : 1u) << c.name << ": " << c.file;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir_.File(folder)));
#if !defined(_WIN32)
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.File(link)));
    EXPECT_EQ(ReadBytes(dir_.File("victim.txt")), "keep");
#endif
}

TEST_P(SaveLeftovers, OnlyInTheFolderOfTheFileSaved) {
#if defined(_WIN32)
    GTEST_SKIP() << "POSIX only: symbolic links";
#else
    // link.inf -> sub/target.inf: the save writes in sub/, so only sub/ is
    // tidied, and only of the target's own leftovers.
    const ProcessId dead = DeadProcess();
    ASSERT_TRUE(ProcessGone(dead));
    std::filesystem::create_directory(dir_.File("sub"));
    std::filesystem::create_symlink("sub/target.inf", dir_.File("link.inf"));
    const std::string in_sub = "sub/" + TempName("target.inf", dead, "0");
    const std::string beside_link = TempName("target.inf", dead, "0");
    const std::string of_link = TempName("link.inf", dead, "0");
    for (const std::string& file : {in_sub, beside_link, of_link}) WriteBytes(dir_.File(file), "");

    COrunInf inf;
    ASSERT_TRUE(inf.Save(dir_.File("link.inf").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir_.File(in_sub)));
    EXPECT_TRUE(std::filesystem::exists(dir_.File(beside_link)));
    EXPECT_TRUE(std::filesystem::exists(dir_.File(of_link)));
#endif
}

INSTANTIATE_TEST_SUITE_P(COrunInf, SaveLeftovers, kBothTempKinds, TempKindCaseName);

#if defined(_WIN32)
// Each kill starts a new process, which costs far more under Wine than a fork.
constexpr int kKills = 25;
#else
constexpr int kKills = 150;
#endif

class SaveCrash : public SaveWithKind {
protected:
    void SetVersion(int32_t version) { testing::SetVersion(inf_, keys_, version); }

    // The folder's entries other than the file.
    std::set<std::string> Strays() const {
        std::set<std::string> names = dir_.Entries();
        names.erase("Sorvane.inf");
        return names;
    }

    std::vector<std::string> keys_ = testing::VersionKeys();
    COrunInf inf_;
    std::string path_ = dir_.File("Sorvane.inf");
};

#if defined(_WIN32)
// The progress of a saving child, in memory shared by name with the helper
// program, which also finds there the path it saves to.
class SharedProgress {
public:
    SharedProgress() {
        name_ = "Local\\sorvane-save-crash-" + std::to_string(::GetCurrentProcessId());
        mapping_ = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(testing::ChildShared), name_.c_str());
        if (mapping_ == nullptr) return;
        void* view = ::MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0);
        if (view != nullptr) shared_ = new (view) testing::ChildShared{};
    }
    ~SharedProgress() {
        if (shared_ != nullptr) ::UnmapViewOfFile(shared_);
        if (mapping_ != nullptr) ::CloseHandle(mapping_);
    }
    SharedProgress(const SharedProgress&) = delete;
    SharedProgress& operator=(const SharedProgress&) = delete;

    Progress* Get() const { return shared_ != nullptr ? &shared_->progress : nullptr; }
    testing::ChildShared& Shared() const { return *shared_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    HANDLE mapping_ = nullptr;
    testing::ChildShared* shared_ = nullptr;
};

// A second process that saves version after version to `path` until it is
// killed: the helper program, started fresh for each kill.
class SavingChild {
public:
    SavingChild(COrunInf&, const std::vector<std::string>&, const std::string& path,
                SharedProgress& shared)
        : child_(Arguments(path, shared)) {}

    bool Started() const { return child_.Started(); }
    ProcessId Id() const { return child_.Id(); }

    // Kills the child; empty when the kill ended it, else how it had ended.
    std::string Kill() {
        const DWORD code = child_.Kill();
        return code == testing::ChildProcess::kKilled ? "" : "exit code " + std::to_string(code);
    }

private:
    // Leaves the path in the shared memory and names that memory.
    static std::string Arguments(const std::string& path, SharedProgress& shared) {
        std::snprintf(shared.Shared().path, sizeof shared.Shared().path, "%s", path.c_str());
        return "save " + shared.Name();
    }

    testing::ChildProcess child_;
};
#else
// The progress of a saving child, in memory that the child inherits.
class SharedProgress {
public:
    SharedProgress() {
        void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared != MAP_FAILED) progress_ = new (shared) Progress{};
    }
    ~SharedProgress() {
        if (progress_ == nullptr) return;
        progress_->~Progress();
        ::munmap(progress_, sizeof(Progress));
    }
    SharedProgress(const SharedProgress&) = delete;
    SharedProgress& operator=(const SharedProgress&) = delete;

    Progress* Get() const { return progress_; }

private:
    Progress* progress_ = nullptr;
};

// A forked copy of this process that saves version after version to `path`
// until it is killed.
class SavingChild {
public:
    SavingChild(COrunInf& inf, const std::vector<std::string>& keys, const std::string& path,
                SharedProgress& shared) {
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ != 0) return;
        // The child never outlives the test, and gives up after many saves
        // should no kill come.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1);
        Progress* progress = shared.Get();
        for (int i = 0; i < 100000; ++i) {
            int32_t next = progress->started + 1;
            testing::SetVersion(inf, keys, next);
            progress->started = next;
            if (!inf.Save(path.c_str())) ::_exit(3);
            progress->finished = next;
        }
        ::_exit(0);
    }

    bool Started() const { return pid_ > 0; }
    ProcessId Id() const { return pid_; }

    // Kills the child; empty when the kill ended it, else how it had ended.
    std::string Kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        if (::waitpid(pid_, &status, 0) != pid_) return "not waited for";
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return "";
        return "the child ended by itself, status " + std::to_string(status);
    }

private:
    pid_t pid_ = -1;
};
#endif

TEST_P(SaveCrash, KilledSavesLeaveOneWholeVersion) {
    SharedProgress shared;
    Progress* progress = shared.Get();
    ASSERT_NE(progress, nullptr);

    // A few saves here first: their mean time sets the span in which the
    // kills fall, so that they hit every step of a save.
    using Clock = std::chrono::steady_clock;
    int32_t version = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 5; ++i) {
        SetVersion(++version);
        ASSERT_TRUE(inf_.Save(path_.c_str()));
    }
    const auto save_time =
        std::chrono::duration_cast<std::chrono::microseconds>((Clock::now() - start) / 5);
    const auto span = std::max<std::chrono::microseconds::rep>(3 * save_time.count(), 200);

    std::random_device seed_source;
    const unsigned seed = seed_source();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::chrono::microseconds::rep> delay(0, span);

    int mid_save = 0;
    int left_a_file = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        progress->started = version;
        progress->finished = version;
        SavingChild child(inf_, keys_, path_, shared);
        ASSERT_TRUE(child.Started());
        // Kill only once the child is saving, at a random moment after that.
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (progress->started == version && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        const std::string how_it_ended = child.Kill();
        ASSERT_EQ(how_it_ended, "");

        const int32_t started = progress->started;
        const int32_t finished = progress->finished;
        const int32_t in_file = VersionIn(ReadBytes(path_));
        SCOPED_TRACE("kill " + std::to_string(kill) + ", saves begun up to " +
                     std::to_string(started) + ", done up to " + std::to_string(finished));
        EXPECT_TRUE(in_file == started || in_file == finished) << "file holds " << in_file;
        const std::set<std::string> strays = Strays();
        ASSERT_LE(strays.size(), 1u);
        if (!strays.empty()) {
            EXPECT_EQ(strays.begin()->rfind(".Sorvane.inf." + std::to_string(child.Id()) + "-", 0),
                      0u)
                << *strays.begin();
            ++left_a_file;
        }
        if (started != finished) ++mid_save;

        version = started + 1;
        SetVersion(version);
        ASSERT_TRUE(inf_.Save(path_.c_str()));
        EXPECT_EQ(ReadBytes(path_), TextOf(version));
        EXPECT_TRUE(Strays().empty());
        if (HasFailure()) break;
    }
    RecordProperty("kills", kKills);
    RecordProperty("killed_mid_save", mid_save);
    RecordProperty("left_a_temporary_file", left_a_file);
}

INSTANTIATE_TEST_SUITE_P(COrunInf, SaveCrash, kBothTempKinds, TempKindCaseName);

}  // namespace
}  // namespace sorvane::settings
