// Sorvane.inf shared with another program (the game, or a second copy of the
// tool): a save keeps what the other program wrote since the window read the
// file and puts the user's own changes on top; a window without unsaved
// changes shows such a change by itself.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>

#include "settings/FileStamp.h"
#include "tests/settings/ProcessMemory.h"
#include "tests/settings/SettingLines.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Unit1.h"

namespace sorvane::ui::test {
namespace {

const char kSaved[] = "設定をファイルに保存しました。";
const char kMerged[] =
    "ファイル[Sorvane.inf]は他のプログラムによって変更されていました。"
    "変更していない設定はファイルの値を残しました。";
const char kCutShortQuestion[] =
    "設定ファイル[Sorvane.inf]を最後まで読み込めませんでした。\n"
    "保存すると、読み込めなかった設定は失われます。\n"
    "このまま保存しますか？";

// What the save writes for these values, as a file with exactly the keys of
// the settings.
std::string FullFile(const std::map<std::string, std::string>& changes,
                     const std::string& before = "") {
    std::vector<std::pair<std::string, std::string>> items{
        {"SHOT", "0"},      {"BOMB", "1"},        {"CHANGE", "2"},      {"REVERSE", "3"},
        {"PAUSE", "4"},     {"SSHOT", "5"},       {"FORMTYPE", "0"},    {"WINDOW", "0"},
        {"FRAMESKIP", "0"}, {"ANTIALIAS", "1"},   {"FRAMEVIEW", "0"},   {"SCREENSHOT", "0"},
        {"STARTUP", "0"},   {"VIEWCAPSULE", "0"}, {"MUSICVOLUME", "0"}, {"SEVOLUME", "0"},
        {"VOICE", "0"},     {"SSCOUNT", "0"}};
    std::string text = before;
    for (auto& [key, value] : items) {
        const auto changed = changes.find(key);
        text += key + "=" + (changed != changes.end() ? changed->second : value) + "\r\n";
    }
    return text + settings::testing::LaterRowLines(changes);
}

// Another program replaces the file as the game does: a new file renamed
// over the old one.
void OtherProgramWrites(const std::string& bytes) {
    std::ofstream("Sorvane.inf.other", std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_EQ(::rename("Sorvane.inf.other", "Sorvane.inf"), 0);
}

void WriteBytes(const std::string& bytes) {
    std::ofstream("Sorvane.inf", std::ios::binary | std::ios::trunc) << bytes;
}

class SharedFileTest : public WindowTest {};

// Rewrites Sorvane.inf in place with `bytes` of the same length and puts its
// access and modification times back, as a program that hides its write
// would: only the change time still moves.
void RewriteKeepingSizeAndTimes(const std::string& bytes) {
    struct stat before {};
    ASSERT_EQ(::stat("Sorvane.inf", &before), 0);
    WriteBytes(bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, "Sorvane.inf", times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat("Sorvane.inf", &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(SharedFileTest, CounterAndKeyOfAnotherProgramSurviveAnUnrelatedChange) {
    AttachPads({10});
    WriteBytes(FullFile({{"SSCOUNT", "41"}}, "LEVEL=3\r\n[Main]\r\n"));
    StartWindow();
    ClickItem(Form1->WindowSetting, 1);

    // The game took a screenshot and added a key of its own meanwhile.
    OtherProgramWrites(FullFile({{"SSCOUNT", "42"}}, "LEVEL=3\r\n[Main]\r\nGAMEKEY=9\r\n"));
    Click(Form1->SaveButton);

    EXPECT_EQ(InfBytes().value(),
              FullFile({{"SSCOUNT", "42"}, {"WINDOW", "1"}}, "LEVEL=3\r\n[Main]\r\nGAMEKEY=9\r\n"));
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{kSaved, kMerged}));
    EXPECT_EQ(U8(Form1->SShotCount->text()), "42") << "the controls show what was written";
    EXPECT_EQ(Form1->WindowSetting->ItemIndex(), 1);
    EXPECT_FALSE(Form1->Modified);

    // The window's own save is no change by another program.
    ClickItem(Form1->FrameSkipSetting, 2);
    Click(Form1->SaveButton);
    EXPECT_EQ(PaneLines(), std::vector<std::string>{kSaved});
    EXPECT_EQ(InfBytes().value(), FullFile({{"SSCOUNT", "42"}, {"WINDOW", "1"}, {"FRAMESKIP", "2"}},
                                           "LEVEL=3\r\n[Main]\r\nGAMEKEY=9\r\n"));
}

TEST_F(SharedFileTest, SameSizeAndTimeStampStillCountAsAChange) {
    WriteBytes(FullFile({{"SSCOUNT", "41"}}));
    StartWindow();
    ClickItem(Form1->WindowSetting, 1);

    ASSERT_NO_FATAL_FAILURE(RewriteKeepingSizeAndTimes(FullFile({{"SSCOUNT", "42"}})));

    Click(Form1->SaveButton);
    EXPECT_EQ(InfValues()["SSCOUNT"], "42");
    EXPECT_EQ(InfValues()["WINDOW"], "1");
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{kSaved, kMerged}));
}

// The user and another program both touched settings; what the file holds
// after the save.
struct BothSidesCase {
    const char* name;
    std::map<std::string, std::string> atStart;
    std::function<void()> user;
    std::map<std::string, std::string> other;
    std::map<std::string, std::string> expected;
};
void PrintTo(const BothSidesCase& c, std::ostream* os) { *os << c.name; }

class BothSidesTest : public WindowTest, public ::testing::WithParamInterface<BothSidesCase> {};

TEST_P(BothSidesTest, TheUsersChangeWinsAndTheRestIsTheFiles) {
    const BothSidesCase& c = GetParam();
    AttachPads({10});
    WriteBytes(FullFile(c.atStart));
    StartWindow();
    c.user();
    OtherProgramWrites(FullFile(c.other));
    Click(Form1->SaveButton);
    std::map<std::string, std::string> values = InfValues();
    for (const auto& [key, value] : c.expected) EXPECT_EQ(values[key], value) << key;
    EXPECT_EQ(values.size(), kGameSettingFields.size());
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{kSaved, kMerged}));
    EXPECT_FALSE(Form1->Modified);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BothSidesTest,
    ::testing::Values(BothSidesCase{"CounterResetByTheUser",
                                    {{"SSCOUNT", "41"}},
                                    [] { Click(Form1->SShotCountReset); },
                                    {{"SSCOUNT", "42"}},
                                    {{"SSCOUNT", "0"}}},
                      BothSidesCase{"Volume",
                                    {{"MUSICVOLUME", "20"}, {"SEVOLUME", "30"}},
                                    [] {
                                        ShowPageOf(Form1->MusicVolumeBar);
                                        Form1->MusicVolumeBar->setFocus();
                                        QTest::keyClick(Form1->MusicVolumeBar,
                                                        Qt::Key_PageUp);  // 22
                                    },
                                    {{"MUSICVOLUME", "90"}, {"SEVOLUME", "99"}},
                                    {{"MUSICVOLUME", "22"}, {"SEVOLUME", "99"}}},
                      BothSidesCase{"List",
                                    {},
                                    [] { ChooseEntry(Form1->ShotButtonBox, 8); },
                                    {{"SHOT", "7"}, {"BOMB", "6"}},
                                    {{"SHOT", "8"}, {"BOMB", "6"}}},
                      BothSidesCase{"ChangedAndChangedBackIsNoChange",
                                    {},
                                    [] {
                                        ClickItem(Form1->WindowSetting, 1);
                                        ClickItem(Form1->WindowSetting, 0);
                                    },
                                    {{"WINDOW", "1"}},
                                    {{"WINDOW", "1"}}},
                      // The control can only show 7 as its last item: no change of the user's.
                      BothSidesCase{"ClampedValueIsNoChange",
                                    {{"WINDOW", "7"}},
                                    [] { ClickItem(Form1->FrameSkipSetting, 1); },
                                    {{"WINDOW", "7"}, {"SSCOUNT", "3"}},
                                    {{"WINDOW", "7"}, {"FRAMESKIP", "1"}, {"SSCOUNT", "3"}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SharedFileTest, FileRemovedSinceStartIsWrittenAsAlways) {
    WriteBytes("OTHER=5\r\nWINDOW=0\r\n");
    StartWindow();
    ClickItem(Form1->WindowSetting, 1);
    ASSERT_EQ(::unlink("Sorvane.inf"), 0);
    Click(Form1->SaveButton);
    EXPECT_EQ(PaneLines(), std::vector<std::string>{kSaved});
    EXPECT_EQ(InfValues()["OTHER"], "5") << "the window's store, as a save always writes it";
    EXPECT_EQ(InfValues()["WINDOW"], "1");
}

TEST_F(SharedFileTest, FileCutSinceStartIsAskedAboutOnce) {
    AttachPads({10});
    WriteBytes(FullFile({}));
    StartWindow();
    ClickItem(Form1->WindowSetting, 1);
    const std::string cut = "SSCOUNT=42\r\n \r\nLOST=1\r\n";
    OtherProgramWrites(cut);

    Answer({IDNO});
    Click(Form1->SaveButton);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, kCutShortQuestion);
    EXPECT_EQ(InfBytes().value(), cut) << "No leaves the bytes";
    EXPECT_TRUE(Form1->Modified);

    Answer({IDYES});
    Click(Form1->SaveButton);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(InfBytes().value(),
              "SSCOUNT=42\r\nSHOT=0\r\nBOMB=1\r\nCHANGE=2\r\nREVERSE=3\r\nPAUSE=4\r\n"
              "SSHOT=5\r\nFORMTYPE=0\r\nWINDOW=1\r\nFRAMESKIP=0\r\n"
              "ANTIALIAS=1\r\nFRAMEVIEW=0\r\nSCREENSHOT=0\r\nSTARTUP=0\r\n"
              "VIEWCAPSULE=0\r\nMUSICVOLUME=0\r\nSEVOLUME=0\r\nVOICE=0\r\n" +
                  settings::testing::LaterRowLines());
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{kSaved, kMerged}));

    // Written whole: no question any more.
    ClickItem(Form1->FrameSkipSetting, 1);
    Click(Form1->SaveButton);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(InfValues()["FRAMESKIP"], "1");
}

TEST_F(SharedFileTest, FileCutAtStartAndWholeNowIsNotAskedAbout) {
    WriteBytes("WINDOW=1\r\n \r\nLOST=1\r\n");
    StartWindow();
    ASSERT_TRUE(Form1->Document.AskBeforeReplacing());
    ClickItem(Form1->FrameSkipSetting, 1);
    OtherProgramWrites("WINDOW=1\r\nSSCOUNT=9\r\n");
    Click(Form1->SaveButton);  // no answer prepared: a question fails the test
    EXPECT_EQ(InfValues()["SSCOUNT"], "9");
    EXPECT_EQ(InfValues()["FRAMESKIP"], "1");
}

TEST_F(SharedFileTest, UnchangedWindowShowsWhatAnotherProgramWrites) {
    WriteBytes(FullFile({}));
    StartWindow();
    const std::string theirs = FullFile({{"WINDOW", "1"}, {"MUSICVOLUME", "70"}, {"SSCOUNT", "8"}});
    OtherProgramWrites(theirs);
    ASSERT_TRUE(RunUntil([] { return Form1->WindowSetting->ItemIndex() == 1; }));
    EXPECT_EQ(Form1->MusicVolumeBar->Position(), 70);
    EXPECT_EQ(U8(Form1->MusicVolumeText->text()), "70");
    EXPECT_EQ(U8(Form1->SShotCount->text()), "8");
    EXPECT_FALSE(Form1->Modified);
    EXPECT_EQ(InfBytes().value(), theirs) << "showing writes nothing";

    // A file that cannot be read whole: said in the pane, asked about at save.
    OtherProgramWrites("WINDOW=0\r\n \r\n");
    ASSERT_TRUE(RunUntil([] { return Form1->Document.AskBeforeReplacing(); }));
    EXPECT_EQ(Form1->WindowSetting->ItemIndex(), 0);
    EXPECT_EQ(PaneLines().back(), "ファイル[Sorvane.inf]が解析できません。行番号:2: ");
    EXPECT_FALSE(Form1->Modified);
}

// Seconds since the file's status last changed.
double ChangeAge(const char* path) {
    struct stat st {};
    timespec now{};
    if (::stat(path, &st) != 0 || ::clock_gettime(CLOCK_REALTIME, &now) != 0) return -1;
    return static_cast<double>(now.tv_sec - st.st_ctim.tv_sec) +
           static_cast<double>(now.tv_nsec - st.st_ctim.tv_nsec) / 1e9;
}

// Once the file has been still for long, the watch trusts its stamp and reads
// no more; a change that keeps the size and puts the modification time back
// still moves the change time, and the window shows it.
TEST_F(SharedFileTest, WatchSeesASameSizeChangeWithTheTimesPutBack) {
    WriteBytes(FullFile({{"SSCOUNT", "41"}}));
    StartWindow();
    ASSERT_TRUE(RunUntil(
        [] {
            return ChangeAge("Sorvane.inf") >
                   static_cast<double>(sorvane::settings::kStampSettleSeconds) + 0.5;
        },
        std::chrono::seconds(60)));
    Form1->WatchSettingsFile();  // takes the stamp, settled now
    Form1->WatchSettingsFile();
    ASSERT_EQ(U8(Form1->SShotCount->text()), "41");

    ASSERT_NO_FATAL_FAILURE(RewriteKeepingSizeAndTimes(FullFile({{"SSCOUNT", "42"}})));

    ASSERT_TRUE(
        RunUntil([] { return U8(Form1->SShotCount->text()) == "42"; }, std::chrono::seconds(60)));
    EXPECT_FALSE(Form1->Modified);
}

// Another program leaves a file of gigabytes (sparse: it costs no disk) in
// the idle window's folder: the window takes what it can read, says the file
// was not read whole, asks before a save replaces it, and its memory stays
// flat through the watch's looks and the save.
TEST_F(SharedFileTest, HugeFileIsCutShortAndCostsNoMemory) {
    using namespace sorvane::settings::testing;
    WriteBytes(FullFile({}));
    StartWindow();
    if (!ResetPeakMemory()) GTEST_SKIP() << "the peak memory cannot be reset here";
    const auto before = StatusKiB("VmRSS");
    ASSERT_TRUE(before.has_value());

    std::ofstream("Sorvane.inf.other", std::ios::binary) << "WINDOW=1\r\n";
    if (::truncate("Sorvane.inf.other", std::int64_t{3} << 30) != 0)
        GTEST_SKIP() << "this file system takes no 3 GiB file";
    ASSERT_EQ(::rename("Sorvane.inf.other", "Sorvane.inf"), 0);
    for (int tick = 0; tick < 6; ++tick) Form1->WatchSettingsFile();
    EXPECT_EQ(Form1->WindowSetting->ItemIndex(), 1);
    EXPECT_TRUE(Form1->Document.AskBeforeReplacing());
    // The zero bytes after the first line stop the reading.
    EXPECT_EQ(PaneLines().back(), "ファイル[Sorvane.inf]が解析できません。行番号:2:");

    ClickItem(Form1->FrameSkipSetting, 2);
    Answer({IDNO});
    Click(Form1->SaveButton);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, kCutShortQuestion);
    struct stat st {};
    ASSERT_EQ(::stat("Sorvane.inf", &st), 0);
    EXPECT_EQ(st.st_size, std::int64_t{3} << 30) << "the file is kept";

    const auto peak = StatusKiB("VmHWM");
    ASSERT_TRUE(peak.has_value());
    RecordProperty("peak_above_before_kib", static_cast<int>(*peak - *before));
    EXPECT_LE(*peak - *before, kFlatMemoryKiB) << "KiB above the memory before";
}

TEST_F(SharedFileTest, UnsavedChangesAreNotOverwrittenByTheFile) {
    WriteBytes(FullFile({}));
    StartWindow();
    ClickItem(Form1->FrameSkipSetting, 2);
    OtherProgramWrites(FullFile({{"FRAMESKIP", "1"}, {"WINDOW", "1"}}));
    ASSERT_TRUE(RunTicks(Form1->JoypadWatchTimer, 3));  // three rounds of the file watch
    EXPECT_EQ(Form1->FrameSkipSetting->ItemIndex(), 2);
    EXPECT_EQ(Form1->WindowSetting->ItemIndex(), 0);
    EXPECT_TRUE(Form1->Modified);

    Click(Form1->SaveButton);
    EXPECT_EQ(InfValues()["FRAMESKIP"], "2");
    EXPECT_EQ(InfValues()["WINDOW"], "1");
}

}  // namespace
}  // namespace sorvane::ui::test
