// The settings document without any window: what a save writes for the base
// it was loaded from, the user's changes (mine) and another program's file
// (theirs), including a key the other program removed and a file that
// cannot be read whole; a save of a file that has been still, whose stamp
// spares the reads; a save right after its own, which builds on what it
// wrote; and the look for another program's change.
#include "document/SettingsDocument.h"

#include <sys/stat.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "settings/GameSettings.h"
#include "settings/SettingsSnapshot.h"
#include "tests/settings/TestFiles.h"

namespace sorvane::document::test {
namespace {

using Write = SettingsDocument::Write;
using Field = std::int32_t GameSettings::*;
using settings::ReadSnapshot;

// Every key as a save writes it after `before`, with `values` in place of
// the defaults; a value of nullptr leaves the key out.
std::string File(const std::map<std::string, const char*>& values, const std::string& before = "") {
    std::string text = before;
    for (const GameSettingField& row : kGameSettingFields) {
        const auto found = values.find(row.key);
        if (found != values.end() && found->second == nullptr) continue;
        text += std::string(row.key) + "=" +
                (found != values.end() ? found->second : std::to_string(row.fallback)) + "\r\n";
    }
    return text;
}

void Put(const std::string& bytes) {
    std::ofstream(kSettingsFileName, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Bytes() {
    std::ifstream in(kSettingsFileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A document in a directory of its own, loaded from `base` as a start does,
// with the window showing what it loaded.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
    }
    void TearDown() override { std::filesystem::current_path(old_dir_); }

    void Open(const std::optional<std::string>& base) {
        if (base) Put(*base);
        doc_.Load(ReadSnapshot(kSettingsFileName));
        doc_.SetShown(doc_.Settings);
    }

    settings::testing::TempDir dir_;
    std::filesystem::path old_dir_;
    SettingsDocument doc_;
};

struct SaveCase {
    const char* name;
    std::optional<std::string> base;    // the file the document loaded
    std::optional<std::string> theirs;  // what another program wrote since
    std::vector<std::pair<Field, std::int32_t>> mine;
    Write result;
    std::string written;
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SaveTest : public DocumentTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, WritesMineOverTheirs) {
    const SaveCase& c = GetParam();
    Open(c.base);
    if (c.theirs) Put(*c.theirs);
    GameSettings wanted = doc_.Settings;
    for (const auto& [field, value] : c.mine) wanted.*field = value;
    int asked = 0;

    EXPECT_EQ(doc_.Save(wanted, [&] { return ++asked, true; }), c.result);

    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Bytes(), c.written);
    EXPECT_EQ(doc_.Base().bytes, c.written) << "the written bytes are the next base";
    // The next look finds nothing new: the document wrote it.
    EXPECT_FALSE(doc_.TakeOthersChange().has_value());
}

const std::string kGame = "LEVEL=3\r\n[Main]\r\n";

INSTANTIATE_TEST_SUITE_P(
    Sides, SaveTest,
    ::testing::Values(
        SaveCase{"NeitherSide", File({}), std::nullopt, {}, Write::kWritten, File({})},
        SaveCase{"NoFileYet",
                 std::nullopt,
                 std::nullopt,
                 {{&GameSettings::WINDOW, 1}},
                 Write::kWritten,
                 File({{"WINDOW", "1"}})},
        SaveCase{"MineAlone",
                 File({}, kGame),
                 std::nullopt,
                 {{&GameSettings::WINDOW, 1}},
                 Write::kWritten,
                 File({{"WINDOW", "1"}}, kGame)},
        SaveCase{"TheirsAlone",
                 File({}, kGame),
                 File({{"SSCOUNT", "42"}}, kGame + "GAMEKEY=9\r\n"),
                 {},
                 Write::kMerged,
                 File({{"SSCOUNT", "42"}}, kGame + "GAMEKEY=9\r\n")},
        SaveCase{"BothSidesOtherKeys",
                 File({}, kGame),
                 File({{"SSCOUNT", "42"}}, kGame),
                 {{&GameSettings::WINDOW, 1}},
                 Write::kMerged,
                 File({{"SSCOUNT", "42"}, {"WINDOW", "1"}}, kGame)},
        SaveCase{"BothSidesSameKeyMineWins",
                 File({}),
                 File({{"FRAMESKIP", "2"}, {"VOICE", "1"}}),
                 {{&GameSettings::FRAMESKIP, 1}},
                 Write::kMerged,
                 File({{"FRAMESKIP", "1"}, {"VOICE", "1"}})},
        // A key the other program removed comes back with its default where
        // the user left it, with the user's value where the user changed it;
        // either way after the keys the file still has.
        SaveCase{"TheirsRemovedAKey",
                 File({{"ANTIALIAS", "0"}}),
                 File({{"ANTIALIAS", nullptr}}),
                 {},
                 Write::kMerged,
                 File({{"ANTIALIAS", nullptr}}) + "ANTIALIAS=1\r\n"},
        SaveCase{"TheirsRemovedAKeyMineChanged",
                 File({}),
                 File({{"WINDOW", nullptr}}),
                 {{&GameSettings::WINDOW, 1}},
                 Write::kMerged,
                 File({{"WINDOW", nullptr}}) + "WINDOW=1\r\n"},
        // The other program emptied the file: every setting the user left
        // takes its default.
        SaveCase{
            "TheirsEmptiedTheFile", File({{"SSCOUNT", "5"}}), "", {}, Write::kMerged, File({})}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A file the other program left so that it cannot be read whole: the
// document asks, and writes only after a yes.
struct CutShortCase {
    const char* name;
    bool yes;
    Write result;
};
void PrintTo(const CutShortCase& c, std::ostream* os) { *os << c.name; }

class CutShortTest : public DocumentTest, public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(CutShortTest, AsksBeforeReplacingAFileCutShort) {
    const CutShortCase& c = GetParam();
    Open(File({}));
    const std::string theirs = "SHOT=3\r\n\tx\r\nBOMB=9\r\n";  // the second line is rejected
    Put(theirs);
    GameSettings wanted = doc_.Settings;
    wanted.WINDOW = 1;
    const GameSettings before = doc_.Settings;
    int asked = 0;

    EXPECT_EQ(doc_.Save(wanted, [&] { return ++asked, c.yes; }), c.result);

    EXPECT_EQ(asked, 1);
    if (!c.yes) {
        EXPECT_EQ(Bytes(), theirs) << "nothing written after a no";
        EXPECT_EQ(doc_.Settings.WINDOW, before.WINDOW);
        return;
    }
    // What the file held before the rejected line is kept, the rest is lost.
    const std::string written = Bytes();
    EXPECT_NE(written.find("SHOT=3\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("WINDOW=1\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("BOMB=1\r\n"), std::string::npos) << written;
    EXPECT_FALSE(doc_.AskBeforeReplacing());
}

INSTANTIATE_TEST_SUITE_P(Answers, CutShortTest,
                         ::testing::Values(CutShortCase{"No", false, Write::kDeclined},
                                           CutShortCase{"Yes", true, Write::kMerged}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A save of a file that has been still since the watch last looked at it,
// as when a user saves: the file's stamp is trusted, so the save need not
// read it, yet another program's change made after that look is still found
// and kept.
struct StillCase {
    const char* name;
    std::optional<std::string> theirs;  // written after the watch's look
    Write result;
    std::string written;
};
void PrintTo(const StillCase& c, std::ostream* os) { *os << c.name; }

// Short, so that the test need not wait the window's three seconds.
constexpr std::int64_t kSettle = 1;

// Waits until the settings file's change time lies `seconds` in the past, as
// a stamp needs to be trusted; false when it does not within a minute.
bool WaitUntilStill(std::int64_t seconds) {
#ifdef _WIN32
    // No stamp settles there: the save reads the file, with the same result.
    (void)seconds;
    return true;
#else
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
        struct stat st {};
        timespec now{};
        if (::stat(kSettingsFileName, &st) != 0 || ::clock_gettime(CLOCK_REALTIME, &now) != 0)
            return false;
        const std::int64_t age =
            now.tv_sec - st.st_ctim.tv_sec - (now.tv_nsec < st.st_ctim.tv_nsec ? 1 : 0);
        if (age >= seconds) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
#endif
}

class StillFileTest : public DocumentTest, public ::testing::WithParamInterface<StillCase> {
protected:
    SettingsDocument still_{kSettle};
};

TEST_P(StillFileTest, SaveBuildsOnWhatTheFileHoldsNow) {
    const StillCase& c = GetParam();
    Put(File({}, kGame));
    still_.Load(ReadSnapshot(kSettingsFileName));
    still_.SetShown(still_.Settings);
    ASSERT_TRUE(WaitUntilStill(kSettle));
    ASSERT_FALSE(still_.TakeOthersChange().has_value()) << "the watch's look, now trusted";
    if (c.theirs) Put(*c.theirs);
    GameSettings wanted = still_.Settings;
    wanted.WINDOW = 1;

    EXPECT_EQ(still_.Save(wanted, [] { return true; }), c.result);

    EXPECT_EQ(Bytes(), c.written);
    EXPECT_EQ(still_.Base().bytes, c.written);
    EXPECT_FALSE(still_.TakeOthersChange().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Sides, StillFileTest,
    ::testing::Values(StillCase{"Unchanged", std::nullopt, Write::kWritten,
                                File({{"WINDOW", "1"}}, kGame)},
                      // The screenshot counter from 0 to 7 in place: the same
                      // file, the same size, only the change time moved.
                      StillCase{"TheirsInPlaceWithTheSameSize", File({{"SSCOUNT", "7"}}, kGame),
                                Write::kMerged, File({{"SSCOUNT", "7"}, {"WINDOW", "1"}}, kGame)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A save in the seconds after the document's own save, while no stamp has
// settled: it builds on what it wrote when the file keeps the stamp it had,
// and still keeps what another program wrote meanwhile, also a change that
// left the stamp as it was.
enum class Their {
    kNothing,
    kRewrite,  // in place, through a new write
    kReplace,  // a new file renamed over it
    kMapping,  // in place through a shared mapping, the stamp left as it was
};

struct AfterOwnCase {
    const char* name;
    Their how;
    std::string theirs;  // the file after their write
    int asked;
    Write result;
    std::string written;
};
void PrintTo(const AfterOwnCase& c, std::ostream* os) { *os << c.name; }

// So that no stamp settles while a test runs, as in the first seconds after
// a write.
constexpr std::int64_t kNeverSettles = std::int64_t{1} << 40;

#ifndef _WIN32
// A shared writable mapping of the settings file, as a program that edits it
// in place through memory holds one.
class Mapping {
public:
    explicit Mapping(std::size_t size) : size_(size) {
        const int fd = ::open(kSettingsFileName, O_RDWR | O_CLOEXEC);
        if (fd < 0) return;
        void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ::close(fd);
        if (at != MAP_FAILED) bytes_ = static_cast<char*>(at);
    }
    ~Mapping() {
        if (bytes_ != nullptr) ::munmap(bytes_, size_);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    char* bytes() const { return bytes_; }

private:
    char* bytes_ = nullptr;
    std::size_t size_;
};

bool SameStamp(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}
#endif

class AfterOwnSaveTest : public DocumentTest, public ::testing::WithParamInterface<AfterOwnCase> {
protected:
    SettingsDocument fresh_{kNeverSettles};

    // Writes `theirs` (as long as the file) through a mapping so that the
    // file ends with the stamp the watch last took: the first write through
    // a mapping moves the change time, later ones to the same page do not
    // until it is written back. Such a write is what one in the same clock
    // tick as the stamp looks like to the document.
    void WriteKeepingTheStamp(const std::string& theirs) {
#ifdef _WIN32
        (void)theirs;
        GTEST_SKIP() << "no stamp here";
#else
        const std::string ours = Bytes();
        ASSERT_EQ(theirs.size(), ours.size());
        Mapping mapping(ours.size());
        ASSERT_NE(mapping.bytes(), nullptr);
        // Written back meanwhile, the page takes a write again with a new
        // time: then once more, from the start.
        for (int attempt = 0; attempt < 100; ++attempt) {
            *static_cast<volatile char*>(mapping.bytes()) = ours[0];
            ASSERT_FALSE(fresh_.TakeOthersChange().has_value()) << "the watch's look";
            struct stat before {};
            ASSERT_EQ(::stat(kSettingsFileName, &before), 0);
            std::memcpy(mapping.bytes(), theirs.data(), theirs.size());
            struct stat after {};
            ASSERT_EQ(::stat(kSettingsFileName, &after), 0);
            if (SameStamp(before, after)) return;
            std::memcpy(mapping.bytes(), ours.data(), ours.size());
        }
        GTEST_SKIP() << "every write through a mapping moves the stamp on this file system";
#endif
    }
};

TEST_P(AfterOwnSaveTest, KeepsWhatAnotherProgramWroteSince) {
    const AfterOwnCase& c = GetParam();
    Put(File({}, kGame));
    fresh_.Load(ReadSnapshot(kSettingsFileName));
    fresh_.SetShown(fresh_.Settings);
    GameSettings wanted = fresh_.Settings;
    wanted.WINDOW = 1;
    ASSERT_EQ(fresh_.Save(wanted, [] { return true; }), Write::kWritten);
    fresh_.SetShown(fresh_.Settings);

    switch (c.how) {
        case Their::kNothing:
            break;
        case Their::kRewrite:
            Put(c.theirs);
            break;
        case Their::kReplace: {
            std::ofstream(".theirs", std::ios::binary) << c.theirs;
            std::filesystem::rename(".theirs", kSettingsFileName);
            break;
        }
        case Their::kMapping:
            WriteKeepingTheStamp(c.theirs);
            if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
            break;
    }
    wanted = fresh_.Settings;
    wanted.FRAMESKIP = 2;
    int asked = 0;

    EXPECT_EQ(fresh_.Save(wanted, [&] { return ++asked, true; }), c.result);

    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(Bytes(), c.written);
    EXPECT_EQ(fresh_.Base().bytes, c.written);
    EXPECT_FALSE(fresh_.TakeOthersChange().has_value());
}

const std::string kOurs = File({{"WINDOW", "1"}}, kGame);
const std::string kTheirs = File({{"WINDOW", "1"}, {"SSCOUNT", "7"}}, kGame);
// The first line without its "=": no line of it is taken.
const std::string kTheirsCutShort = File({{"WINDOW", "1"}}, "LEVEL 3\r\n[Main]\r\n");

INSTANTIATE_TEST_SUITE_P(
    Sides, AfterOwnSaveTest,
    ::testing::Values(
        AfterOwnCase{"Nothing", Their::kNothing, "", 0, Write::kWritten,
                     File({{"WINDOW", "1"}, {"FRAMESKIP", "2"}}, kGame)},
        AfterOwnCase{"Rewritten", Their::kRewrite, kTheirs, 0, Write::kMerged,
                     File({{"WINDOW", "1"}, {"SSCOUNT", "7"}, {"FRAMESKIP", "2"}}, kGame)},
        AfterOwnCase{"Replaced", Their::kReplace, kTheirs, 0, Write::kMerged,
                     File({{"WINDOW", "1"}, {"SSCOUNT", "7"}, {"FRAMESKIP", "2"}}, kGame)},
        AfterOwnCase{"InPlaceWithTheStampKept", Their::kMapping, kTheirs, 0, Write::kMerged,
                     File({{"WINDOW", "1"}, {"SSCOUNT", "7"}, {"FRAMESKIP", "2"}}, kGame)},
        // Found only by the check before the rename: the question comes then.
        AfterOwnCase{"CutShortWithTheStampKept", Their::kMapping, kTheirsCutShort, 1,
                     Write::kMerged, File({{"FRAMESKIP", "2"}})}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DocumentTest, LoadOfAFileCutShortAsksAtTheNextSaveEvenUnchanged) {
    Open(std::string("SHOT=3\r\n\tx\r\n"));
    EXPECT_TRUE(doc_.AskBeforeReplacing());
    int asked = 0;
    EXPECT_EQ(doc_.Save(doc_.Settings, [&] { return ++asked, false; }), Write::kDeclined);
    EXPECT_EQ(asked, 1);
}

TEST_F(DocumentTest, LookFindsAnotherProgramsChangeOnceAndLoadsIt) {
    Open(File({}));
    EXPECT_FALSE(doc_.TakeOthersChange().has_value()) << "the file it loaded";

    Put(File({{"WINDOW", "1"}, {"SSCOUNT", "42"}}));
    const auto load = doc_.TakeOthersChange();
    ASSERT_TRUE(load.has_value());
    EXPECT_EQ(load->file, SettingsFileRead::kWhole);
    EXPECT_EQ(doc_.Settings.WINDOW, 1);
    EXPECT_EQ(doc_.Settings.SSCOUNT, 42);
    EXPECT_FALSE(doc_.TakeOthersChange().has_value()) << "the same change is taken once";
}

TEST_F(DocumentTest, UserChangedIsWhatDiffersFromWhatWasShown) {
    Open(File({{"WINDOW", "1"}}));
    GameSettings wanted = doc_.Settings;
    EXPECT_FALSE(doc_.UserChanged(wanted, &GameSettings::WINDOW));
    wanted.WINDOW = 0;
    EXPECT_TRUE(doc_.UserChanged(wanted, &GameSettings::WINDOW));
    EXPECT_FALSE(doc_.UserChanged(wanted, &GameSettings::FRAMESKIP));
}

}  // namespace
}  // namespace sorvane::document::test
