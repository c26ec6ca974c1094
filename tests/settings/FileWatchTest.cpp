// The idle window's look at the settings file: the bytes are read only while
// the file's stamp (device, inode, size, change time) allows a change since
// they were last read, and a change that keeps the size and puts the
// modification time back is still seen. A save's first look may trust a
// stamp that has not settled yet; nothing else does. A file of gigabytes costs no more
// memory than a small one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "settings/COrunInf.h"
#include "settings/FileStamp.h"
#include "settings/GameSettings.h"
#include "settings/SettingsSnapshot.h"
#include "tests/settings/ProcessMemory.h"
#include "tests/settings/TestFiles.h"

namespace sorvane::settings::testing {
namespace {

// Short, so that the tests need not wait the window's three seconds; what
// the tests show holds for any length.
constexpr std::int64_t kSettle = 1;

const char kBefore[] = "SHOT=3\r\nSSCOUNT=41\r\n";
const char kAfter[] = "SHOT=3\r\nSSCOUNT=42\r\n";  // the same length

// Looks at the file as the watch does until its stamp has settled; false
// when it does not within a minute (a clock far behind the file's).
bool ReadUntilSettled(const std::string& path, FileSnapshot& snapshot, FileStamp& stamp) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
        ReadIfChanged(path.c_str(), stamp, snapshot, stamp, kSettle);
        if (stamp.settled) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(FileWatchTest, SettledUnchangedFileIsNotReadAgain) {
    TempDir dir;
    const std::string path = dir.File("Sorvane.inf");
    WriteBytes(path, kBefore);

    // Fresh from a write, the stamp is not trusted: every look reads.
    FileSnapshot snapshot;
    FileStamp stamp;
    ASSERT_TRUE(ReadIfChanged(path.c_str(), FileStamp{}, snapshot, stamp, 3600));
    EXPECT_FALSE(stamp.settled);
    FileStamp again;
    EXPECT_TRUE(ReadIfChanged(path.c_str(), stamp, snapshot, again, 3600));
    EXPECT_EQ(snapshot.bytes, kBefore);

    ASSERT_TRUE(ReadUntilSettled(path, snapshot, stamp));
    FileSnapshot untouched{FileSnapshot::State::kRead, "untouched"};
    FileStamp next;
    EXPECT_FALSE(ReadIfChanged(path.c_str(), stamp, untouched, next, kSettle));
    EXPECT_EQ(untouched.bytes, "untouched");
}

// Whether the stamp the file still has spares the read, by how far the
// caller trusts it.
struct TrustCase {
    const char* name;
    StampTrust trust;
    std::int64_t settleSeconds;  // 0: the stamp settles at once
    bool stampKnown;             // else the caller holds a stamp never taken
    bool read;
};
void PrintTo(const TrustCase& c, std::ostream* os) { *os << c.name; }

constexpr std::int64_t kNeverSettles = std::int64_t{1} << 40;

class StampTrustTest : public ::testing::TestWithParam<TrustCase> {};

TEST_P(StampTrustTest, SameStampSparesTheReadOnlyWhereTrusted) {
    const TrustCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("Sorvane.inf");
    WriteBytes(path, kBefore);
    FileSnapshot first;
    FileStamp stamp;
    ASSERT_TRUE(ReadIfChanged(path.c_str(), FileStamp{}, first, stamp, c.settleSeconds));
    ASSERT_EQ(stamp.settled, c.settleSeconds == 0);
    const FileStamp known = c.stampKnown ? stamp : FileStamp{};

    FileSnapshot now{FileSnapshot::State::kRead, "untouched"};
    FileStamp nowStamp;
    EXPECT_EQ(ReadIfChanged(path.c_str(), known, now, nowStamp, c.settleSeconds, c.trust), c.read);
    EXPECT_EQ(now.bytes, c.read ? kBefore : "untouched");
    if (c.read) {
        EXPECT_TRUE(nowStamp.SameAs(stamp));
    }

    // A change moves the stamp: read however far the old one was trusted.
    WriteBytes(path, kBefore + std::string("X=1\r\n"));
    EXPECT_TRUE(ReadIfChanged(path.c_str(), known, now, nowStamp, c.settleSeconds, c.trust));
    EXPECT_EQ(now.bytes, kBefore + std::string("X=1\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Trust, StampTrustTest,
    ::testing::Values(
        TrustCase{"SettledForSettledOnly", StampTrust::kSettled, 0, true, false},
        TrustCase{"UnsettledForSettledOnly", StampTrust::kSettled, kNeverSettles, true, true},
        TrustCase{"SettledAsLikely", StampTrust::kLikely, 0, true, false},
        TrustCase{"UnsettledAsLikely", StampTrust::kLikely, kNeverSettles, true, false},
        TrustCase{"NeverTakenAsLikely", StampTrust::kLikely, kNeverSettles, false, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A change made after the stamp settled, and what the file holds afterwards.
struct ChangeCase {
    const char* name;
    std::function<void(const std::string& path)> change;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

void PutTimesBack(const std::string& path, const struct stat& before) {
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class FileChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FileChangeTest, IsSeenAfterTheStampSettled) {
    TempDir dir;
    const std::string path = dir.File("Sorvane.inf");
    WriteBytes(path, kBefore);
    FileSnapshot snapshot;
    FileStamp stamp;
    ASSERT_TRUE(ReadUntilSettled(path, snapshot, stamp));

    GetParam().change(path);

    FileSnapshot now;
    FileStamp nowStamp;
    ASSERT_TRUE(ReadIfChanged(path.c_str(), stamp, now, nowStamp, kSettle));
    EXPECT_EQ(now, ReadSnapshot(path.c_str()));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileChangeTest,
    ::testing::Values(
        // The counter goes from 41 to 42 in place and the times are put back:
        // size and modification time say nothing, the change time does.
        ChangeCase{"SameSizeInPlaceWithTheTimesPutBack",
                   [](const std::string& path) {
                       struct stat before {};
                       ASSERT_EQ(::stat(path.c_str(), &before), 0);
                       WriteBytes(path, kAfter);
                       PutTimesBack(path, before);
                       struct stat after {};
                       ASSERT_EQ(::stat(path.c_str(), &after), 0);
                       ASSERT_EQ(after.st_size, before.st_size);
                       ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
                       ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
                   }},
        // A new file renamed over the old one, its times set to the old ones.
        ChangeCase{"ReplacedWithTheSameSizeAndTimes",
                   [](const std::string& path) {
                       struct stat before {};
                       ASSERT_EQ(::stat(path.c_str(), &before), 0);
                       const std::string other = path + ".new";
                       WriteBytes(other, kAfter);
                       PutTimesBack(other, before);
                       ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
                   }},
        ChangeCase{
            "Grown",
            [](const std::string& path) { WriteBytes(path, kBefore + std::string("X=1\r\n")); }},
        ChangeCase{"Removed",
                   [](const std::string& path) { ASSERT_EQ(::unlink(path.c_str()), 0); }},
        ChangeCase{"MadeUnreadable",
                   [](const std::string& path) {
                       // A directory in its place: the window must hear of it.
                       ASSERT_EQ(::unlink(path.c_str()), 0);
                       ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
                   }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FileWatchTest, StampOfAFailedReadNeverSettles) {
    // Reading this file fails at once (unmapped memory at offset 0).
    if (::access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem here";
    FileSnapshot snapshot;
    FileStamp stamp;
    ASSERT_TRUE(ReadIfChanged("/proc/self/mem", FileStamp{}, snapshot, stamp, 0));
    ASSERT_EQ(snapshot.state, FileSnapshot::State::kReadError);
    EXPECT_FALSE(stamp.settled) << "a read error would otherwise be kept for good";
}

// A multi-gigabyte file that costs no disk (sparse): a valid first line, then
// zero bytes. Loading it and watching it keep the memory flat.
TEST(FileWatchTest, HugeSparseFileKeepsMemoryFlat) {
    TempDir dir;
    const std::string path = dir.File("Sorvane.inf");
    WriteBytes(path, "WINDOW=1\r\n");
    if (::truncate(path.c_str(), std::int64_t{3} << 30) != 0)
        GTEST_SKIP() << "this file system takes no 3 GiB file";
    if (!ResetPeakMemory()) GTEST_SKIP() << "the peak memory cannot be reset here";
    const auto before = StatusKiB("VmRSS");
    ASSERT_TRUE(before.has_value());

    COrunInf inf;
    GameSettings settings;
    FileSnapshot snapshot = ReadSnapshot(path.c_str());
    const SettingsLoad load = LoadGameSettings(snapshot, inf, settings);
    FileStamp stamp;
    for (int tick = 0; tick < 6; ++tick) {
        FileSnapshot now;
        if (ReadIfChanged(path.c_str(), stamp, now, stamp)) {
            EXPECT_EQ(now, snapshot);
        }
    }

    const auto peak = StatusKiB("VmHWM");
    ASSERT_TRUE(peak.has_value());
    RecordProperty("peak_above_before_kib", static_cast<int>(*peak - *before));
    EXPECT_LE(*peak - *before, kFlatMemoryKiB) << "KiB above the memory before";
    EXPECT_EQ(snapshot.state, FileSnapshot::State::kTooLarge);
    EXPECT_EQ(load.file, SettingsFileRead::kCutShort);
    EXPECT_EQ(settings.WINDOW, 1);
}

}  // namespace
}  // namespace sorvane::settings::testing
