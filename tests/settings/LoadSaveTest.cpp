// Loading and saving files: the text-mode rules on real fixture files, where
// reading stops and why, byte-exact round trips, and saves that never lose
// the old file.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/codepage/Codepage.h"
#include "settings/AtomicFile.h"
#include "settings/COrunInf.h"
#include "tests/settings/StoreContents.h"
#include "tests/settings/TempKinds.h"
#include "tests/settings/TestFiles.h"

namespace sorvane::settings {
namespace {

using codepage::Cp932ToUtf8;
using testing::FixturePath;
using testing::kBothTempKinds;
using testing::PermissionsOf;
using testing::ReadBytes;
using testing::TempDir;
using testing::TempKindCaseName;
using testing::TempKindName;
using testing::TempKindScope;
using testing::UnnamedFilesIn;
using testing::WriteBytes;

using sorvane::settings::testing::Item;
using sorvane::settings::testing::ItemsOf;
using sorvane::settings::testing::Message;

// The caller passes the tail of the message as it stands: the line number text, then the rejected
// piece with its line feed.
std::string ParseMessage(const std::string& path, const std::string& where) {
    return "ファイル[" + path + "]が解析できません。" + where;
}

struct FixtureCase {
    const char* name;
    const char* file;
    std::vector<Item> items;
    // Counts the nameless section 0 as well, so a file without headers has 1.
    int32_t section_count;
    // Expected text after "cannot parse", or empty when reading reaches the end.
    std::string stop;
};

class LoadFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(LoadFixture, ReadsWhatTheFileHolds) {
    const FixtureCase& c = GetParam();
    COrunInf inf;
    const std::string path = FixturePath(c.file);
    // Load returns true even when a line is rejected; whether reading reached the end shows only
    // in LastMessage.
    ASSERT_TRUE(inf.Load(path.c_str()));
    EXPECT_EQ(ItemsOf(inf), c.items);
    EXPECT_EQ(inf.SectionCount, c.section_count);
    // The last section met stays the current one, and sections are numbered from 0.
    EXPECT_EQ(inf.CurrentSection, c.section_count - 1);
    EXPECT_EQ(Message(inf), c.stop.empty() ? "" : ParseMessage(path, c.stop));
}

INSTANTIATE_TEST_SUITE_P(
    COrunInf, LoadFixture,
    ::testing::Values(
        FixtureCase{"CarriageReturnsDropped",
                    "crlf.inf",
                    {{0, "A", "1"}, {0, "B", "2"}, {1, "C", "12"}},
                    2,
                    ""},
        FixtureCase{"CtrlZEndsTheFile", "ctrlz.inf", {{0, "A", "1"}, {0, "B", "2"}}, 1, ""},
        FixtureCase{"RemainderOfLongLineStopsReading",
                    "long_line.inf",
                    {{0, "A", std::string(252, 'x')}},
                    1,
                    "行番号:2:" + std::string(46, 'x') + "\n"},
        FixtureCase{"RemainderOfLongCommentIsAnItem",
                    "long_comment.inf",
                    {{0, "K", "V"}, {0, "B", "2"}},
                    1,
                    ""},
        FixtureCase{
            "NulByteEndsTheText", "nul_byte.inf", {{0, "A", "1"}, {0, "B", "2"}}, 1, "行番号:3:"},
        FixtureCase{"DuplicateKeysAndSections",
                    "duplicates.inf",
                    {{0, "K", "1"}, {0, "K", "2"}, {1, "K", "3"}, {2, "K", "5"}, {2, "K", "6"}},
                    3,
                    ""}),
    [](const ::testing::TestParamInfo<FixtureCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

// The file is opened before the store is cleared. A failed open therefore leaves the items, the
// sections and the current section as they were, and only the message changes.
TEST(COrunInfLoad, MissingFileKeepsTheStore) {
    COrunInf inf;
    ASSERT_EQ(inf.ParseLine("A=1\n"), 0);
    ASSERT_EQ(inf.ParseLine("[S]\n"), 0);
    TempDir dir;
    const std::string path = dir.File("missing.inf");
    EXPECT_FALSE(inf.Load(path.c_str()));
    EXPECT_EQ(Message(inf), "ファイル[" + path + "]が開けません。");
    EXPECT_EQ(ItemsOf(inf), (std::vector<Item>{{0, "A", "1"}}));
    EXPECT_EQ(inf.SectionCount, 2);
    EXPECT_EQ(inf.CurrentSection, 1);
}

TEST(COrunInfLoad, DirectoryCannotBeOpened) {
    COrunInf inf;
    TempDir dir;
    // POSIX lets a directory be opened for reading and fails only at the read, yet the message
    // must be the one for opening.
    EXPECT_FALSE(inf.Load(dir.Path().c_str()));
    EXPECT_EQ(Message(inf), "ファイル[" + dir.Path() + "]が開けません。");
}

TEST(COrunInfLoad, FilesWithoutItems) {
    TempDir dir;
    // The same path is written anew in each round, and each round has its own store, so nothing
    // carries over.
    for (const std::string bytes : {"", "\n", "; a\n\n;b=\r\n", ";only"}) {
        const std::string path = dir.File("f.inf");
        WriteBytes(path, bytes);
        COrunInf inf;
        ASSERT_TRUE(inf.Load(path.c_str())) << bytes;
        EXPECT_EQ(inf.SectionCount, 1) << bytes;
        EXPECT_EQ(inf.LastMessage[0], '\0') << bytes;
        // A semicolon does not protect a line that has an equals sign: ";b=" becomes an item with
        // the key ";b" and an empty value. "; a" and ";only" have none and are passed over.
        if (bytes == "; a\n\n;b=\r\n") {
            EXPECT_EQ(ItemsOf(inf), (std::vector<Item>{{0, ";b", ""}}));
        } else {
            EXPECT_EQ(inf.ItemCount, 0) << bytes;
        }
    }
}

TEST(COrunInfLoad, RejectedLineEndsReadingWithItsNumber) {
    TempDir dir;
    const std::string path = dir.File("f.inf");
    // The blank third line is skipped but counted, so the line of a space and a tab has number 5.
    // That line is not blank to the parser and is rejected. C=3 and [T] behind it are not read,
    // and section 1 stays current.
    WriteBytes(path, "A=1\r\n[S]\r\n\r\nB=2\r\n \t\r\nC=3\r\n[T]\r\n");
    COrunInf inf;
    EXPECT_TRUE(inf.Load(path.c_str()));
    EXPECT_EQ(ItemsOf(inf), (std::vector<Item>{{0, "A", "1"}, {1, "B", "2"}}));
    EXPECT_EQ(inf.CurrentSection, 1);
    EXPECT_EQ(Message(inf), ParseMessage(path, "行番号:5: \t\n"));
}

TEST(COrunInfLoad, StartsAgainFromSectionZero) {
    TempDir dir;
    const std::string path = dir.File("f.inf");
    WriteBytes(path, "A=1\n");
    COrunInf inf;
    // Makes section 1 current before the load. If the load did not go back to 0, A would be stored
    // or looked for in the wrong section.
    ASSERT_EQ(inf.ParseLine("[S]"), 0);
    ASSERT_TRUE(inf.Load(path.c_str()));
    EXPECT_EQ(inf.CurrentSection, 0);
    int32_t number = 0;
    EXPECT_TRUE(inf.ReadInt(number, "A"));
}

TEST(COrunInfLoad, StopsAtTheFirstItemOrSectionThatDoesNotFit) {
    TempDir dir;
    const std::string path = dir.File("f.inf");
    std::string items;
    for (int i = 0; i < 129; ++i) items += "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    std::string sections = "A=1\n";
    for (int i = 1; i <= 128; ++i) sections += "[S" + std::to_string(i) + "]\n";

    COrunInf inf;
    WriteBytes(path, items);
    EXPECT_TRUE(inf.Load(path.c_str()));
    EXPECT_EQ(inf.ItemCount, 128);
    EXPECT_STREQ(inf.Items[127].Key, "K127");
    EXPECT_EQ(Message(inf), ParseMessage(path, "行番号:129:K128=128\n"));

    // The full store is loaded again without Clear; the load itself has to make room, or A=1 on
    // the first line would already be refused.
    WriteBytes(path, sections);
    EXPECT_TRUE(inf.Load(path.c_str()));
    EXPECT_EQ(inf.SectionCount, 128);
    EXPECT_EQ(inf.CurrentSection, 127);
    EXPECT_STREQ(inf.SectionNames[127], "S127");
    EXPECT_EQ(Message(inf), ParseMessage(path, "行番号:129:[S128]\n"));
}

TEST(COrunInfLoad, ReadErrorIsReported) {
    // Reading this file at offset 0 fails with an I/O error: unmapped memory.
    const char* path = "/proc/self/mem";
    if (::access(path, R_OK) != 0) GTEST_SKIP() << path << " is not readable here";
    COrunInf inf;
    // The file could be opened, so the result is true, as with a rejected line. The failed read
    // shows in the message alone.
    EXPECT_TRUE(inf.Load(path));
    EXPECT_EQ(inf.ItemCount, 0);
    EXPECT_EQ(Message(inf), "ファイル[/proc/self/mem]が読み込めません。");
}

struct RoundTripCase {
    const char* name;
    const char* file;
    // Null means that the saved file must equal the input byte for byte.
    const char* saved;  // expected file, when it differs from the input
};

class SaveFixture : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(SaveFixture, WritesTheExpectedBytes) {
    const RoundTripCase& c = GetParam();
    const std::string expected = ReadBytes(FixturePath(c.saved ? c.saved : c.file));
    TempDir dir;
    const std::string out = dir.File("out.inf");
    COrunInf inf;
    ASSERT_TRUE(inf.Load(FixturePath(c.file).c_str()));
    ASSERT_TRUE(inf.Save(out.c_str()));
    EXPECT_EQ(ReadBytes(out), expected);
    // What Save wrote reads back to the same file.
    COrunInf again;
    ASSERT_TRUE(again.Load(out.c_str()));
    // Saves over the file just read, so this also replaces an existing file. A second pass must
    // change nothing more.
    ASSERT_TRUE(again.Save(out.c_str()));
    EXPECT_EQ(ReadBytes(out), expected);
}

INSTANTIATE_TEST_SUITE_P(
    COrunInf, SaveFixture,
    ::testing::Values(RoundTripCase{"GoldenFileUnchanged", "golden.inf", nullptr},
                      RoundTripCase{"DuplicatesAllKept", "duplicates.inf", nullptr},
                      RoundTripCase{"OnlyHeadersAndItemsKept", "messy.inf", "messy_saved.inf"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

// WriteInt finds A although it belongs to section 0 and moves it to the current section without
// changing its place among the items. Section 0 is then empty, so the file starts with the header,
// and A comes before B.
TEST(COrunInfSave, RewrittenKeyMovesUnderTheLastHeader) {
    TempDir dir;
    const std::string path = dir.File("f.inf");
    WriteBytes(path, "A=1\n[X]\nB=2\n");
    COrunInf inf;
    ASSERT_TRUE(inf.Load(path.c_str()));
    EXPECT_TRUE(inf.WriteInt("A", 5));
    // False tells that the key was new, not that the write failed: C=7 is in the saved file.
    EXPECT_FALSE(inf.WriteInt("C", 7));
    ASSERT_TRUE(inf.Save(path.c_str()));
    EXPECT_EQ(ReadBytes(path), "[X]\r\nA=5\r\nB=2\r\nC=7\r\n");
}

TEST(COrunInfSave, EveryLineFeedBecomesCrLf) {
    // Only a caller of ParseLine can put a line feed into a key.
    TempDir dir;
    const std::string path = dir.File("f.inf");
    COrunInf inf;
    // A loaded piece ends at its line feed, so a file cannot bring in such a key. Read back, this
    // one would be two lines, the first without an equals sign.
    ASSERT_EQ(inf.ParseLine("a\nb=1"), 0);
    ASSERT_TRUE(inf.Save(path.c_str()));
    EXPECT_EQ(ReadBytes(path), "a\r\nb=1\r\n");
}

TEST(COrunInfSave, EmptyStoreWritesAnEmptyFile) {
    TempDir dir;
    const std::string path = dir.File("f.inf");
    WriteBytes(path, "OLD=1\r\n");
    COrunInf inf;
    // An empty store is no reason to skip the write: the old content has to go.
    ASSERT_TRUE(inf.Save(path.c_str()));
    EXPECT_EQ(ReadBytes(path), "");
}

// A store with something in it, and a file it replaces, under one kind of
// temporary file.
class StoreAndOldFile : public ::testing::Test {
protected:
    // Has to be the last step of SetUp. A skip or a failed ASSERT returns only from this function;
    // gtest then sees it after SetUp and leaves out the test body.
    void Prepare(AtomicFile::TempKind kind) {
        // The scope stays in force until the fixture is destroyed, so it covers all saves of the
        // test, including those in forked children.
        kind_.emplace(kind);
        // Without this check a file system that lacks unnamed files would make the tests of that
        // kind run with named ones.
        if (kind == AtomicFile::TempKind::kUnnamedFirst && !UnnamedFilesIn(dir_.Path())) {
            GTEST_SKIP() << "the file system of " << dir_.Path() << " has no unnamed files";
        }
        ASSERT_EQ(inf_.ParseLine("SHOT=3\n"), 0);
        ASSERT_EQ(inf_.ParseLine("[Game]\n"), 0);
        ASSERT_EQ(inf_.ParseLine("WINDOW=1\n"), 0);
        WriteBytes(path_, kOld);
    }

    static constexpr const char* kOld = "OLD=1\r\n";
    // What inf_ saves after Prepare: the item of section 0 comes first without a header, and each
    // line ends in CR LF.
    static constexpr const char* kNew = "SHOT=3\r\n[Game]\r\nWINDOW=1\r\n";
    std::optional<TempKindScope> kind_;
    COrunInf inf_;
    TempDir dir_;
    // Declared after dir_ because its initialiser uses dir_, and members are initialised in the
    // order of declaration.
    std::string path_ = dir_.File("Sorvane.inf");
};

class SaveSafety : public StoreAndOldFile,
                   public ::testing::WithParamInterface<AtomicFile::TempKind> {
protected:
    void SetUp() override { Prepare(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(COrunInf, SaveSafety, kBothTempKinds, TempKindCaseName);

TEST_P(SaveSafety, LeavesNoTemporaryFile) {
    ASSERT_TRUE(inf_.Save(path_.c_str()));
    EXPECT_EQ(ReadBytes(path_), kNew);
    // One entry proves both halves: the new file took the old name, and no temporary name was left
    // beside it.
    EXPECT_EQ(dir_.Entries(), (std::set<std::string>{"Sorvane.inf"}));
}

TEST_P(SaveSafety, KeepsThePermissionsOfTheOldFile) {
    // The group has fewer rights here than others, which the usual umasks do not produce. A match
    // therefore comes from copying the mode of the old file.
    ASSERT_EQ(::chmod(path_.c_str(), 0604), 0);
    ASSERT_TRUE(inf_.Save(path_.c_str()));
    EXPECT_EQ(PermissionsOf(path_), 0604u);
}

TEST_P(SaveSafety, NewFileGetsTheUsualPermissions) {
    const std::string fresh = dir_.File("new.inf");
    // The mask belongs to the whole process. It is put back right after the save, before any
    // ASSERT can leave the test. With 027 a new file of mode 0666 ends up as 0640.
    mode_t old_mask = ::umask(027);
    bool saved = inf_.Save(fresh.c_str());
    ::umask(old_mask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(PermissionsOf(fresh), 0640u);
}

TEST_P(SaveSafety, WritesThroughSymbolicLinks) {
    // link.inf -> sub/chain.inf -> target.inf (relative, from the link's folder)
    std::filesystem::create_directory(dir_.File("sub"));
    const std::string target = dir_.File("sub/target.inf");
    WriteBytes(target, kOld);
    // The target is relative to sub, not to the test folder. A save that resolved it from the
    // wrong place would create target.inf beside link.inf, and the list of entries below would
    // show it.
    std::filesystem::create_symlink("target.inf", dir_.File("sub/chain.inf"));
    std::filesystem::create_symlink("sub/chain.inf", dir_.File("link.inf"));

    ASSERT_TRUE(inf_.Save(dir_.File("link.inf").c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("link.inf")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("sub/chain.inf")));
    EXPECT_EQ(ReadBytes(target), kNew);
    EXPECT_EQ(dir_.Entries(), (std::set<std::string>{"Sorvane.inf", "link.inf", "sub"}));

    // A link to a file that does not exist yet creates that file.
    std::filesystem::create_symlink("sub/later.inf", dir_.File("dangling.inf"));
    // The link stays a link and the file appears at its target, in sub.
    ASSERT_TRUE(inf_.Save(dir_.File("dangling.inf").c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("dangling.inf")));
    EXPECT_EQ(ReadBytes(dir_.File("sub/later.inf")), kNew);
}

TEST_P(SaveSafety, WhatCannotBeOpenedIsLeftAlone) {
    std::filesystem::create_directory(dir_.File("folder.inf"));
    std::filesystem::create_symlink("loop2.inf", dir_.File("loop1.inf"));
    std::filesystem::create_symlink("loop1.inf", dir_.File("loop2.inf"));
    // Taken after the folder and the two links were made, so the comparison at the end covers both
    // leftover temporary files and anything removed.
    const auto before = dir_.Entries();
    // A missing folder, a directory, a loop of links and an empty path all have to fail in the
    // same way, with the path as given in the message.
    for (const std::string& path : {dir_.File("missing/f.inf"), dir_.File("folder.inf"),
                                    dir_.File("loop1.inf"), std::string()}) {
        EXPECT_FALSE(inf_.Save(path.c_str())) << path;
        EXPECT_EQ(Message(inf_), "ファイル[" + path + "]が開けません。");
    }
    EXPECT_EQ(dir_.Entries(), before);
    EXPECT_TRUE(std::filesystem::is_directory(dir_.File("folder.inf")));
}

struct ChildSave {
    bool saved = false;
    // As long as LastMessage, which is copied whole. The struct holds plain bytes and no pointers,
    // because it goes through a pipe from one process to another.
    char message[256] = {};
};

// Saves in a child process, after `prepare` has set the child's limits or
// identity, and hands back the result and the store's message.
template <typename Prepare>
ChildSave SaveInChild(COrunInf& inf, const std::string& path, Prepare prepare) {
    ChildSave result;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return result;
    // The child works on its own copy of inf. The parent's store does not see the save or its
    // message, so both have to come back through the pipe.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        // Runs in the child alone, so limits and identities that cannot be taken back do not
        // affect the test process.
        prepare();
        ChildSave child;
        child.saved = inf.Save(path.c_str());
        std::memcpy(child.message, inf.LastMessage, sizeof child.message);
        // The child leaves with _exit whatever happens. A normal return would run the rest of the
        // test, and the fixture's clean-up, a second time.
        ssize_t written = ::write(pipe_fds[1], &child, sizeof child);
        ::_exit(written == sizeof child ? 0 : 1);
    }
    ::close(pipe_fds[1]);
    std::size_t got = 0;
    // A read may bring fewer bytes than asked for, so it is repeated. It gives 0 when the child
    // ends without writing, which works only because the parent has closed its own writing end.
    while (pid > 0 && got < sizeof result) {
        ssize_t n =
            ::read(pipe_fds[0], reinterpret_cast<char*>(&result) + got, sizeof result - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(pipe_fds[0]);
    int status = 0;
    // Collects the ended child so that no zombie stays behind. The exit code is not looked at; the
    // byte count tells whether the child reported.
    if (pid > 0) ::waitpid(pid, &status, 0);
    // A child that gives up in prepare sends nothing and leaves saved at false. Without this check
    // that would pass as the failed save some tests expect.
    EXPECT_EQ(got, sizeof result) << "child did not report";
    return result;
}

// Permissions do not bind root, so a root child takes the identity of
// "nobody" first; any other user is bound already.
void BecomeUnprivileged() {
    if (::geteuid() != 0) return;
    // The group goes first: once the user is no longer root, changing the group is not allowed.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
}

TEST_P(SaveSafety, PermissionsAreRespected) {
    const std::string locked = dir_.File("locked.inf");
    WriteBytes(locked, kOld);
    // Replacing a file by a rename needs rights on the folder only. Save therefore has to respect
    // the read-only mode by itself.
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    // The folder itself lets anyone create files; only the file is locked.
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
    ChildSave result = SaveInChild(inf_, locked, BecomeUnprivileged);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(Cp932ToUtf8(result.message), "ファイル[" + locked + "]が開けません。");
    EXPECT_EQ(ReadBytes(locked), kOld);

    // A folder that may not be written: the temporary file cannot be made.
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0555), 0);
    // Now path_ may be written but its folder may not. The failure is reported as one of opening,
    // because it comes before anything is written.
    result = SaveInChild(inf_, path_, BecomeUnprivileged);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(Cp932ToUtf8(result.message), "ファイル[" + path_ + "]が開けません。");
    EXPECT_EQ(ReadBytes(path_), kOld);
    EXPECT_EQ(dir_.Entries(), (std::set<std::string>{"Sorvane.inf", "locked.inf"}));
}

TEST_P(SaveSafety, AnUnfinishedSaveLeavesOnlyTheOldFile) {
    {
        // Goes out of scope without Commit. Its destructor has to drop the 20000 bytes and, for a
        // named file, remove the name.
        AtomicFile file;
        ASSERT_EQ(file.Open(path_.c_str()), AtomicFile::Status::kOk);
        // Makes sure that the kind asked for is the one in use; otherwise both rounds could test
        // the same path.
        EXPECT_EQ(file.Unnamed(), GetParam() == AtomicFile::TempKind::kUnnamedFirst);
        file.Write(std::string(20000, 'x'));
        // A crash here leaves the folder as it is now: an unnamed file shows
        // nowhere, a named one does until a later save removes it.
        EXPECT_EQ(dir_.Entries().size(), file.Unnamed() ? 1u : 2u);
    }
    EXPECT_EQ(ReadBytes(path_), kOld);
    EXPECT_EQ(dir_.Entries(), (std::set<std::string>{"Sorvane.inf"}));
}

TEST_P(SaveSafety, KeepsTheOwnerOfTheOldFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    // An owner other than root shows that the save copies it: a file newly made by root would
    // belong to root.
    ASSERT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    ASSERT_TRUE(inf_.Save(path_.c_str()));
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    // The mask drops the file type bits of st_mode and keeps the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(path_), kNew);
}

TEST_P(SaveSafety, AnUnprivilegedOwnerCanSave) {
    // The unnamed file is named through /proc, which must work for a user
    // without any privilege, not only for root.
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
    // As root the child becomes user 65534, so the old file has to belong to that user. Any other
    // user already owns the file it made in Prepare.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
    }
    ChildSave result = SaveInChild(inf_, path_, BecomeUnprivileged);
    EXPECT_TRUE(result.saved) << Cp932ToUtf8(result.message).value_or("?");
    EXPECT_EQ(ReadBytes(path_), kNew);
    EXPECT_EQ(dir_.Entries(), (std::set<std::string>{"Sorvane.inf"}));
}

// Hides /proc from this process and its children: a private mount of an
// empty file system over it. False when the system does not allow that.
bool HideProc() {
    // The order matters, and each step runs only if the one before it worked. The process first
    // gets its own set of mounts, then cuts them off from the others, as a shared mount would pass
    // changes on. Only then does the empty file system go over /proc, so the rest of the system
    // keeps its own.
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("none", "/proc", "tmpfs", 0, nullptr) == 0;
}

TEST_P(SaveSafety, SavesWithoutProc) {
    // Tried out in a child that ends at once, so the test process keeps its /proc. Whether
    // mounting is allowed can only be found out by doing it.
    pid_t probe = ::fork();
    if (probe == 0) ::_exit(HideProc() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(probe, &status, 0), probe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        GTEST_SKIP() << "this system does not let a test mount over /proc";
    }
    ChildSave result = SaveInChild(inf_, path_, [] {
        // The probe has succeeded before, but if hiding fails now the child must not save with
        // /proc in place. It ends without a report, and SaveInChild fails the test.
        if (!HideProc()) ::_exit(2);
    });
    EXPECT_TRUE(result.saved) << Cp932ToUtf8(result.message).value_or("?");
    EXPECT_EQ(ReadBytes(path_), kNew);
    EXPECT_EQ(dir_.Entries(), (std::set<std::string>{"Sorvane.inf"}));
}

TEST_P(SaveSafety, AFolderLockedBeforeCommitFailsTheSave) {
    // The child locks its own folder between Open and Commit: the new file
    // can then be neither named nor renamed over the old one.
    if (::geteuid() == 0) {
        // The child becomes user 65534 and needs to own the folder, since only the owner or root
        // may change its mode. Root itself would not be held back by the locked folder.
        ASSERT_EQ(::chown(dir_.Path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        BecomeUnprivileged();
        AtomicFile file;
        // Each step has its own exit code, 10, 11 or 12, so the status printed below tells which
        // one went wrong.
        if (file.Open(path_.c_str()) != AtomicFile::Status::kOk) ::_exit(10);
        file.Write("NEW=1\r\n");
        if (::chmod(dir_.Path().c_str(), 0555) != 0) ::_exit(11);
        // The folder is unlocked again only after the result is known. The child then ends by
        // _exit, which skips the destructor of file, so a named temporary file is still there for
        // the parent to count.
        AtomicFile::Status status = file.Commit();
        ::chmod(dir_.Path().c_str(), 0755);
        ::_exit(status == AtomicFile::Status::kCannotWrite ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ReadBytes(path_), kOld);
    // A named file could not be removed from the locked folder either; the
    // next save removes it, as its process has ended.
    const std::size_t strays = GetParam() == AtomicFile::TempKind::kNamedOnly ? 1 : 0;
    EXPECT_EQ(dir_.Entries().size(), 1 + strays);
    // Run by the parent after the child has been waited for, so the process that made the stray
    // file has ended.
    ASSERT_TRUE(inf_.Save(path_.c_str()));
    EXPECT_EQ(dir_.Entries(), (std::set<std::string>{"Sorvane.inf"}));
}

class SaveWriteFailure
    : public StoreAndOldFile,
      public ::testing::WithParamInterface<std::tuple<AtomicFile::TempKind, rlim_t>> {
protected:
    void SetUp() override { Prepare(std::get<0>(GetParam())); }
};

TEST_P(SaveWriteFailure, KeepsTheOldFileAndReportsIt) {
    // A full store: 128 long items make some 57 KiB, several write buffers.
    inf_.Clear();
    // Each line has 455 to 457 bytes: a key of 202 to 204, the equals sign, 250 of value and CR
    // LF. Together they make 58386 bytes, more than the largest limit of 50000, so writing fails
    // in every case.
    for (int i = 0; i < 128; ++i) {
        std::string key = "K" + std::to_string(i) + std::string(200, 'k');
        ASSERT_EQ(inf_.ParseLine((key + "=" + std::string(250, 'v')).c_str()), 0);
    }
    // Files of the child may not grow beyond the limit, so writing fails the
    // way a full disk makes it fail.
    const rlim_t limit = std::get<1>(GetParam());
    // By default SIGXFSZ ends a process that writes beyond its limit. With the signal ignored the
    // write returns an error instead, and Save gets to report it. The limit holds for files but
    // not for the pipe that carries the result.
    ChildSave result = SaveInChild(inf_, path_, [limit] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit fsize{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &fsize);
    });
    EXPECT_FALSE(result.saved);
    // The file could be opened, so the message is the one for writing.
    EXPECT_EQ(Cp932ToUtf8(result.message), "ファイル[" + path_ + "]に書き込めません。");
    EXPECT_EQ(ReadBytes(path_), kOld);
    EXPECT_EQ(dir_.Entries(), (std::set<std::string>{"Sorvane.inf"}));
}

// Each kind of temporary file meets each limit. With 0 the first byte fails, with 50000 a large
// part is already written, and the old file must survive both.
INSTANTIATE_TEST_SUITE_P(
    COrunInf, SaveWriteFailure,
    ::testing::Combine(kBothTempKinds, ::testing::Values<rlim_t>(0, 100, 10000, 50000)),
    [](const ::testing::TestParamInfo<std::tuple<AtomicFile::TempKind, rlim_t>>& testInfo) {
        // Gives names that end like LimitOf100Bytes; both parts are needed to keep them unique.
        return TempKindName(std::get<0>(testInfo.param)) + "LimitOf" +
               std::to_string(std::get<1>(testInfo.param)) + "Bytes";
    });

}  // namespace
}  // namespace sorvane::settings
