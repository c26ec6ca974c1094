// Saves that are killed: a process killed at any moment of a save leaves
// either the old or the new file, whole, and at most one temporary file,
// which a later save removes together with every other leftover of a dead
// process, and with nothing else.
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "tests/settings/TempKinds.h"
#include "tests/settings/TestFiles.h"

namespace sorvane::settings {
namespace {

using testing::kBothTempKinds;
using testing::ReadBytes;
using testing::TempDir;
using testing::TempKindCaseName;
using testing::TempKindScope;
using testing::UnnamedFilesIn;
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

// The id of a process that has ended and been reaped.
pid_t DeadProcess() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

bool ProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

std::string TempName(const std::string& name, pid_t pid, const std::string& counter) {
    return "." + name + "." + std::to_string(pid) + "-" + counter + ".tmp";
}

class SaveLeftovers : public SaveWithKind {};

TEST_P(SaveLeftovers, OnlyThoseOfDeadProcessesAreRemoved) {
    const pid_t dead = DeadProcess();
    const std::string d = std::to_string(dead);
    ASSERT_TRUE(ProcessGone(dead));
    struct Case {
        const char* name;
        std::string file;
        bool removed;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"DeadProcess",             TempName("Sorvane.inf", dead, "0"), true},
        {"DeadProcessLaterSave",    TempName("Sorvane.inf", dead, "4294967295"), true},
        {"ThisProcess",             TempName("Sorvane.inf", ::getpid(), "0"), false},
        {"ParentProcess",           TempName("Sorvane.inf", ::getppid(), "3"), false},
        {"FirstProcess",            TempName("Sorvane.inf", 1, "0"), false},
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
        {"NoSuchProcessId",         ".Sorvane.inf.4194305-0.tmp", false},
        {"BlankInside",             ".Sorvane.inf." + d + " -0.tmp", false},
        {"UpperCaseEnding",         ".Sorvane.inf." + d + "-0.TMP", false},
        {"MoreAfterTheEnding",      TempName("Sorvane.inf", dead, "0") + ".bak", false},
        {"MoreBeforeTheEnding",     ".Sorvane.inf." + d + "-0-1.tmp", false},
    };
    // clang-format on
    WriteBytes(dir_.File("Sorvane.inf"), "OLD=1\r\n");
    for (const Case& c : cases) WriteBytes(dir_.File(c.file), c.name);
    // A link and a folder under a dead process's name are not ours either;
    // the link's file must survive too.
    WriteBytes(dir_.File("victim.txt"), "keep");
    const std::string link = TempName("Sorvane.inf", dead, "7");
    const std::string folder = TempName("Sorvane.inf", dead, "8");
    std::filesystem::create_symlink("victim.txt", dir_.File(link));
    std::filesystem::create_directory(dir_.File(folder));

    COrunInf inf;
    ASSERT_TRUE(inf.Save(dir_.File("Sorvane.inf").c_str()));

    const std::set<std::string> entries = dir_.Entries();
    for (const Case& c : cases) {
        EXPECT_EQ(entries.count(c.file), c.removed ? 0u : 1u) << c.name << ": " << c.file;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.File(link)));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.File(folder)));
    EXPECT_EQ(ReadBytes(dir_.File("victim.txt")), "keep");
}

TEST_P(SaveLeftovers, OnlyInTheFolderOfTheFileSaved) {
    // link.inf -> sub/target.inf: the save writes in sub/, so only sub/ is
    // tidied, and only of the target's own leftovers.
    const pid_t dead = DeadProcess();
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
}

INSTANTIATE_TEST_SUITE_P(COrunInf, SaveLeftovers, kBothTempKinds, TempKindCaseName);

// What the saving child tells the test, in memory both share: the version
// it began to save and the last one whose save returned.
struct Progress {
    std::atomic<int32_t> started;
    std::atomic<int32_t> finished;
};

constexpr int kItems = 128;
constexpr int kKills = 150;

// Every item holds the version, so any file that is not exactly one
// version's whole text shows.
std::string KeyOf(int item) { return "K" + std::to_string(item) + std::string(200, 'k'); }

std::string TextOf(int32_t version) {
    std::string text;
    for (int i = 0; i < kItems; ++i) text += KeyOf(i) + "=" + std::to_string(version) + "\r\n";
    return text;
}

// The version whose text the file holds exactly, or -1.
int32_t VersionIn(const std::string& bytes) {
    const std::string first = KeyOf(0) + "=";
    if (bytes.compare(0, first.size(), first) != 0) return -1;
    std::size_t end = bytes.find('\r', first.size());
    if (end == std::string::npos) return -1;
    int32_t version = std::atoi(bytes.substr(first.size(), end - first.size()).c_str());
    return bytes == TextOf(version) ? version : -1;
}

class SaveCrash : public SaveWithKind {
protected:
    void SetVersion(int32_t version) {
        for (const std::string& key : keys_) inf_.WriteInt(key.c_str(), version);
    }

    // The folder's entries other than the file.
    std::set<std::string> Strays() const {
        std::set<std::string> names = dir_.Entries();
        names.erase("Sorvane.inf");
        return names;
    }

    std::vector<std::string> keys_ = [] {
        std::vector<std::string> keys;
        for (int i = 0; i < kItems; ++i) keys.push_back(KeyOf(i));
        return keys;
    }();
    COrunInf inf_;
    std::string path_ = dir_.File("Sorvane.inf");
};

TEST_P(SaveCrash, KilledSavesLeaveOneWholeVersion) {
    void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) Progress{};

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

    const pid_t parent = ::getpid();
    int mid_save = 0;
    int left_a_file = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        progress->started = version;
        progress->finished = version;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves until it is killed; it never outlives the test,
            // and gives up after many saves should no kill come.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(1);
            for (int i = 0; i < 100000; ++i) {
                int32_t next = progress->started + 1;
                SetVersion(next);
                progress->started = next;
                if (!inf_.Save(path_.c_str())) ::_exit(3);
                progress->finished = next;
            }
            ::_exit(0);
        }
        // Kill only once the child is saving, at a random moment after that.
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (progress->started == version && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself, status " << status;

        const int32_t started = progress->started;
        const int32_t finished = progress->finished;
        const int32_t in_file = VersionIn(ReadBytes(path_));
        SCOPED_TRACE("kill " + std::to_string(kill) + ", saves begun up to " +
                     std::to_string(started) + ", done up to " + std::to_string(finished));
        EXPECT_TRUE(in_file == started || in_file == finished) << "file holds " << in_file;
        const std::set<std::string> strays = Strays();
        ASSERT_LE(strays.size(), 1u);
        if (!strays.empty()) {
            EXPECT_EQ(strays.begin()->rfind(".Sorvane.inf." + std::to_string(child) + "-", 0), 0u)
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
    progress->~Progress();
    ::munmap(shared, sizeof(Progress));
}

INSTANTIATE_TEST_SUITE_P(COrunInf, SaveCrash, kBothTempKinds, TempKindCaseName);

}  // namespace
}  // namespace sorvane::settings
