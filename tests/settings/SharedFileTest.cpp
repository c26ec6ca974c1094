// The settings file in a folder that others may write to, and a file that is
// shared with another program: links of other users, FIFOs, sockets and
// devices in the file's place, the whole-file snapshot the window compares,
// the last look before a save replaces the file and the bytes that save
// hands back.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "settings/COrunInf.h"
#include "settings/InfWriter.h"
#include "settings/SafePath.h"
#include "settings/SettingsSnapshot.h"
#include "tests/settings/StoreContents.h"
#include "tests/settings/TestFiles.h"

namespace sorvane::settings::testing {
namespace {

constexpr uid_t kNobody = 65534;
const char kTheirs[] = "SECRET=1\r\n";
const char kOurs[] = "SHOT=3\r\nWINDOW=1\r\n";

// Runs `body` in a child process and reports whether it ended with status 0
// within 60 seconds: a call that blocks for good fails instead of hanging, and
// a machine that is merely busy never comes near the bound.
bool ReturnsAtOnce(const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes a symbolic link as the user "nobody", in a child process; false when
// this process cannot take another identity.
bool LinkAsNobody(const std::string& target, const std::string& link) {
    if (::geteuid() != 0) return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        ::_exit(::symlink(target.c_str(), link.c_str()) == 0 ? 0 : 3);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

class HostileFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::chmod(folder_.Path().c_str(), 0777), 0);
        WriteBytes(victim_, kTheirs);
        ASSERT_EQ(inf_.ParseLine("SHOT=3\n"), 0);
        ASSERT_EQ(inf_.ParseLine("WINDOW=1\n"), 0);
    }

    TempDir folder_;  // the game's folder, writable by everyone
    TempDir elsewhere_;
    std::string victim_ = elsewhere_.File("ours.txt");
    std::string link_ = folder_.File("Sorvane.inf");
    COrunInf inf_;
};

TEST_F(HostileFolderTest, LinkOfAnotherUserIsNotFollowed) {
    if (!LinkAsNobody(victim_, link_)) GTEST_SKIP() << "needs root to act as another user";

    EXPECT_FALSE(inf_.Load(link_.c_str()));
    EXPECT_EQ(Message(inf_), "ファイル[" + link_ + "]が開けません。");
    EXPECT_EQ(ItemsOf(inf_).size(), 2u) << "the store keeps its contents";
    EXPECT_EQ(ReadSnapshot(link_.c_str()).state, FileSnapshot::State::kCannotOpen);

    EXPECT_FALSE(inf_.Save(link_.c_str()));
    EXPECT_EQ(Message(inf_), "ファイル[" + link_ + "]が開けません。");
    EXPECT_EQ(ReadBytes(victim_), kTheirs) << "the linked file is untouched";
    EXPECT_TRUE(std::filesystem::is_symlink(link_)) << "the link itself stays";
    EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"Sorvane.inf"}));
    EXPECT_EQ(elsewhere_.Entries(), (std::set<std::string>{"ours.txt"}));
}

TEST_F(HostileFolderTest, DanglingLinkOfAnotherUserCreatesNothing) {
    const std::string missing = elsewhere_.File("new.txt");
    if (!LinkAsNobody(missing, link_)) GTEST_SKIP() << "needs root to act as another user";
    EXPECT_EQ(ReadSnapshot(link_.c_str()).state, FileSnapshot::State::kCannotOpen);
    EXPECT_FALSE(inf_.Save(link_.c_str()));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(HostileFolderTest, LinkOfTheFolderOwnerIsFollowed) {
    // The folder and the link belong to the user running the tests.
    ASSERT_EQ(::symlink(victim_.c_str(), link_.c_str()), 0);
    ASSERT_TRUE(inf_.Load(link_.c_str()));
    EXPECT_EQ(ItemsOf(inf_), (std::vector<Item>{{0, "SECRET", "1"}}));
    ASSERT_EQ(inf_.ParseLine("SHOT=3\n"), 0);
    ASSERT_TRUE(inf_.Save(link_.c_str()));
    EXPECT_EQ(ReadBytes(victim_), "SECRET=1\r\nSHOT=3\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link_));
}

TEST_F(HostileFolderTest, LinkOfAnotherUserInAFolderOnlyItsOwnerWritesIsFollowed) {
    ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    ASSERT_EQ(::symlink(victim_.c_str(), link_.c_str()), 0);
    ASSERT_EQ(::lchown(link_.c_str(), kNobody, kNobody), 0);
    ASSERT_TRUE(inf_.Save(link_.c_str()));
    EXPECT_EQ(ReadBytes(victim_), kOurs);
}

TEST_F(HostileFolderTest, EveryLinkOfAChainIsJudgedInItsOwnFolder) {
    // Our own link in the game folder leads to a world-writable folder where
    // another user's link points at our file.
    TempDir shared;
    ASSERT_EQ(::chmod(shared.Path().c_str(), 01777), 0);
    const std::string middle = shared.File("next.inf");
    if (!LinkAsNobody(victim_, middle)) GTEST_SKIP() << "needs root to act as another user";
    ASSERT_EQ(::symlink(middle.c_str(), link_.c_str()), 0);
    EXPECT_FALSE(inf_.Load(link_.c_str()));
    EXPECT_FALSE(inf_.Save(link_.c_str()));
    EXPECT_EQ(ReadBytes(victim_), kTheirs);
}

// Something other than a regular file in the file's place.
struct SpecialCase {
    const char* name;
    std::function<bool(const std::string& path)> make;
};
void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }

class SpecialFileTest : public ::testing::TestWithParam<SpecialCase> {
protected:
    TempDir dir_;
    std::string path_ = dir_.File("Sorvane.inf");
};

TEST_P(SpecialFileTest, IsRefusedAtOnceAndStays) {
    ASSERT_TRUE(GetParam().make(path_));
    struct stat before {};
    ASSERT_EQ(::lstat(path_.c_str(), &before), 0);

    EXPECT_TRUE(ReturnsAtOnce([&] {
        COrunInf inf;
        return !inf.Load(path_.c_str()) && Message(inf) == "ファイル[" + path_ + "]が開けません。";
    })) << "Load";
    EXPECT_TRUE(ReturnsAtOnce([&] {
        return ReadSnapshot(path_.c_str()).state == FileSnapshot::State::kCannotOpen;
    })) << "ReadSnapshot";
    EXPECT_TRUE(ReturnsAtOnce([&] {
        COrunInf inf;
        inf.ParseLine("SHOT=3\n");
        return !inf.Save(path_.c_str());
    })) << "Save";

    struct stat after {};
    ASSERT_EQ(::lstat(path_.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(dir_.Entries(), (std::set<std::string>{"Sorvane.inf"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialFileTest,
    ::testing::Values(
        SpecialCase{"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; }},
        SpecialCase{"Socket",
                    [](const std::string& p) {
                        sockaddr_un address{};
                        address.sun_family = AF_UNIX;
                        if (p.size() >= sizeof address.sun_path) return false;
                        std::memcpy(address.sun_path, p.c_str(), p.size() + 1);
                        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                        const bool bound =
                            fd >= 0 &&
                            ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
                        if (fd >= 0) ::close(fd);
                        return bound;
                    }},
        // Our own link: it is followed, and what it names is a device.
        SpecialCase{"LinkToADevice",
                    [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FileSnapshotTest, TellsWhatIsThere) {
    TempDir dir;
    const std::string path = dir.File("Sorvane.inf");
    EXPECT_EQ(ReadSnapshot(path.c_str()), FileSnapshot{});
    EXPECT_EQ(ReadSnapshot(nullptr).state, FileSnapshot::State::kCannotOpen);

    // More than one read's worth, with every byte value.
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes.push_back(static_cast<char>(i % 256));
    WriteBytes(path, bytes);
    EXPECT_EQ(ReadSnapshot(path.c_str()), (FileSnapshot{FileSnapshot::State::kRead, bytes}));

    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::symlink("missing.inf", path.c_str()), 0);
    EXPECT_EQ(ReadSnapshot(path.c_str()).state, FileSnapshot::State::kAbsent)
        << "a dangling link of our own: the first save creates its file";
    ASSERT_EQ(::unlink(path.c_str()), 0);
    std::filesystem::create_directory(path);
    EXPECT_EQ(ReadSnapshot(path.c_str()).state, FileSnapshot::State::kCannotOpen);
}

TEST(FileSnapshotTest, LoadsAsTheFileWouldLoad) {
    for (const char* name : {"golden.inf", "messy.inf", "long_line.inf", "nul_byte.inf",
                             "ctrlz.inf", "duplicates.inf"}) {
        const std::string path = FixturePath(name);
        COrunInf fromFile;
        COrunInf fromSnapshot;
        ASSERT_TRUE(fromFile.Load(path.c_str())) << name;
        ASSERT_TRUE(LoadSnapshot(fromSnapshot, ReadSnapshot(path.c_str()), path.c_str())) << name;
        EXPECT_EQ(ItemsOf(fromSnapshot), ItemsOf(fromFile)) << name;
        EXPECT_EQ(fromSnapshot.SectionCount, fromFile.SectionCount) << name;
        EXPECT_EQ(fromSnapshot.CurrentSection, fromFile.CurrentSection) << name;
        EXPECT_STREQ(fromSnapshot.LastMessage, fromFile.LastMessage) << name;
    }

    COrunInf inf;
    inf.ParseLine("KEPT=1\n");
    EXPECT_FALSE(LoadSnapshot(inf, FileSnapshot{}, "Sorvane.inf"));
    EXPECT_EQ(Message(inf), "ファイル[Sorvane.inf]が開けません。");
    EXPECT_EQ(ItemsOf(inf), (std::vector<Item>{{0, "KEPT", "1"}}));

    // A read that failed part-way: what came before is taken, the unfinished
    // last piece is not.
    ASSERT_TRUE(LoadSnapshot(inf, FileSnapshot{FileSnapshot::State::kReadError, "SHOT=1\r\nBOMB=2"},
                             "Sorvane.inf"));
    EXPECT_EQ(ItemsOf(inf), (std::vector<Item>{{0, "SHOT", "1"}}));
    EXPECT_EQ(Message(inf), "ファイル[Sorvane.inf]が読み込めません。");
}

TEST(InfTextTest, IsWhatSaveWrites) {
    TempDir dir;
    const std::string path = dir.File("Sorvane.inf");
    COrunInf inf;
    ASSERT_TRUE(inf.Load(FixturePath("messy.inf").c_str()));
    inf.WriteInt("NEW\nKEY", 5);  // a line feed inside a key becomes CR LF too
    ASSERT_TRUE(inf.Save(path.c_str()));
    EXPECT_EQ(InfText(inf), ReadBytes(path));
}

// A check that answers as told and counts how often it was asked.
class ScriptedCheck final : public ReplaceCheck {
public:
    explicit ScriptedCheck(bool answer, std::function<void()> meanwhile = {})
        : answer_(answer), meanwhile_(std::move(meanwhile)) {}
    bool MayReplace() override {
        ++asked;
        if (meanwhile_) meanwhile_();
        return answer_;
    }
    int asked = 0;

private:
    bool answer_;
    std::function<void()> meanwhile_;
};

TEST(SaveCheckedTest, TheCheckDecidesRightBeforeTheRename) {
    TempDir dir;
    const std::string path = dir.File("Sorvane.inf");
    WriteBytes(path, "OLD=1\r\n");
    COrunInf inf;
    inf.ParseLine("SHOT=3\n");
    std::strcpy(inf.LastMessage, "before");

    // The check sees the new file complete beside the old one, unnamed or not.
    ScriptedCheck refuses(false, [&] { EXPECT_EQ(ReadBytes(path), "OLD=1\r\n"); });
    EXPECT_FALSE(inf.SaveChecked(path.c_str(), refuses));
    EXPECT_EQ(refuses.asked, 1);
    EXPECT_STREQ(inf.LastMessage, "before") << "held back is no failure";
    EXPECT_EQ(ReadBytes(path), "OLD=1\r\n");
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Sorvane.inf"}));

    ScriptedCheck agrees(true);
    EXPECT_TRUE(inf.SaveChecked(path.c_str(), agrees));
    EXPECT_EQ(agrees.asked, 1);
    EXPECT_EQ(ReadBytes(path), "SHOT=3\r\n");
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Sorvane.inf"}));

    // A save that cannot open the file never asks.
    ScriptedCheck unasked(true);
    EXPECT_FALSE(inf.SaveChecked(dir.File("missing/x.inf").c_str(), unasked));
    EXPECT_EQ(unasked.asked, 0);
}

// The bytes a checked save hands back, which its caller takes as what the
// file holds once it was replaced.
struct SavedTextCase {
    const char* name;
    bool opens;     // the file's folder exists
    bool replaces;  // the check's answer
    bool saved;
    bool textIsSave;  // else empty
};
void PrintTo(const SavedTextCase& c, std::ostream* os) { *os << c.name; }

class SavedTextTest : public ::testing::TestWithParam<SavedTextCase> {};

TEST_P(SavedTextTest, TextIsWhatTheSaveWrote) {
    const SavedTextCase& c = GetParam();
    TempDir dir;
    const std::string path = c.opens ? dir.File("Sorvane.inf") : dir.File("missing/Sorvane.inf");
    COrunInf inf;
    // A line feed inside a value: the text has it as CR LF, as the file does.
    inf.ParseLine("SHOT=3\n");
    inf.ParseLine("[Game]\n");
    inf.ParseLine("LEVEL=7\n");
    std::strcpy(inf.Items[1].Value, "7\n8");
    std::string text = "left from before";

    ScriptedCheck check(c.replaces);
    EXPECT_EQ(inf.SaveChecked(path.c_str(), check, &text), c.saved);

    EXPECT_EQ(text, c.textIsSave ? "SHOT=3\r\n[Game]\r\nLEVEL=7\r\n8\r\n" : "");
    if (c.saved) {
        EXPECT_EQ(ReadBytes(path), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, SavedTextTest,
                         ::testing::Values(SavedTextCase{"Replaced", true, true, true, true},
                                           SavedTextCase{"HeldBack", true, false, false, true},
                                           SavedTextCase{"CannotOpen", false, true, false, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace sorvane::settings::testing
