// The game settings record: defaults, seeding when the file is missing, the
// read and save orders, reset, and saving what the store can hold.
#include "settings/GameSettings.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/codepage/Codepage.h"
#include "tests/settings/SettingLines.h"
#include "tests/settings/TestFiles.h"

namespace {

using sorvane::settings::testing::kSpelledOutRows;
using sorvane::settings::testing::LaterRowLines;
using sorvane::settings::testing::ReadBytes;
using sorvane::settings::testing::TempDir;
using sorvane::settings::testing::WriteBytes;

// Every test runs in its own empty current directory, where the settings
// file lives.
class GameSettingsTest : public ::testing::Test {
protected:
    // The current directory belongs to the whole process, so the old one is noted before the move.
    // Moving first would lose it, and later tests would run in a directory that belongs to this
    // one.
    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
    }
    // Runs before the members are destroyed, so the process has left the directory of dir_ by the
    // time dir_ goes away.
    void TearDown() override { std::filesystem::current_path(old_dir_); }

    void WriteFile(const std::string& bytes) { WriteBytes(kSettingsFileName, bytes); }
    std::string SavedFile() { return ReadBytes(kSettingsFileName); }

    // Starts from a fresh record and drops the SettingsLoad result; tests that need the result
    // call LoadGameSettings themselves. What was read stays in inf_, and a later SaveGameSettings
    // builds on it.
    GameSettings Load() {
        GameSettings settings;
        LoadGameSettings(inf_, settings);
        return settings;
    }

    // Shared by loading and saving within one test. The order of its items after a load decides
    // where the keys stand in the saved file.
    COrunInf inf_;
    TempDir dir_;
    std::filesystem::path old_dir_;
};

// Default of every spelled-out field, listed in the order of saving.
constexpr const char* kDefaultFile =
    "SHOT=0\r\nBOMB=1\r\nCHANGE=2\r\nREVERSE=3\r\nPAUSE=4\r\nSSHOT=5\r\n"
    "FORMTYPE=0\r\nWINDOW=0\r\nFRAMESKIP=0\r\nANTIALIAS=1\r\nFRAMEVIEW=0\r\n"
    "SCREENSHOT=0\r\nSTARTUP=0\r\nVIEWCAPSULE=0\r\nMUSICVOLUME=0\r\nSEVOLUME=0\r\n"
    "VOICE=0\r\nSSCOUNT=0\r\n";

// The file a save writes from nothing but defaults.
std::string DefaultFile() { return kDefaultFile + LaterRowLines(); }

// Checks the spelled-out fields against literal numbers, so a wrong fallback in the table cannot
// hide itself. The six buttons count up from 0 to 5, ANTIALIAS is 1 and the other eleven are 0.
void ExpectDefaults(const GameSettings& s) {
    EXPECT_EQ(s.SHOT, 0);
    EXPECT_EQ(s.BOMB, 1);
    EXPECT_EQ(s.CHANGE, 2);
    EXPECT_EQ(s.REVERSE, 3);
    EXPECT_EQ(s.PAUSE, 4);
    EXPECT_EQ(s.SSHOT, 5);
    EXPECT_EQ(s.ANTIALIAS, 1);
    for (int32_t value : {s.FORMTYPE, s.WINDOW, s.FRAMESKIP, s.FRAMEVIEW, s.SCREENSHOT, s.STARTUP,
                          s.VIEWCAPSULE, s.MUSICVOLUME, s.SEVOLUME, s.VOICE, s.SSCOUNT}) {
        EXPECT_EQ(value, 0);
    }
    // Rows from kSpelledOutRows on are compared with their own fallback, so a row added at the end
    // of the table is covered without a change here.
    for (std::size_t i = kSpelledOutRows; i < kGameSettingFields.size(); ++i)
        EXPECT_EQ(s.*kGameSettingFields[i].field, kGameSettingFields[i].fallback)
            << kGameSettingFields[i].key;
}

TEST_F(GameSettingsTest, NoFileSeedsTheButtonsAndSavesAllKeys) {
    GameSettings settings = Load();
    ExpectDefaults(settings);
    // Seeding puts just the six button items into the store, SHOT first and SSHOT last. The other
    // defaults are in the record alone until a save adds their keys.
    EXPECT_EQ(inf_.ItemCount, 6);
    EXPECT_STREQ(inf_.Items[0].Key, "SHOT");
    EXPECT_STREQ(inf_.Items[5].Key, "SSHOT");
    EXPECT_STREQ(inf_.Items[5].Value, "5");
    // The seeded items already stand first and in saving order, so the added keys follow them and
    // the file equals DefaultFile().
    ASSERT_TRUE(SaveGameSettings(inf_, settings));
    EXPECT_EQ(SavedFile(), DefaultFile());
}

// A file of no bytes still counts as present: the record gets the same defaults, but the store
// stays at zero items. The save then has to add every key, and the result is the same file as
// after seeding.
TEST_F(GameSettingsTest, EmptyFileTakesDefaultsWithoutSeeding) {
    WriteFile("");
    GameSettings settings = Load();
    ExpectDefaults(settings);
    EXPECT_EQ(inf_.ItemCount, 0);
    ASSERT_TRUE(SaveGameSettings(inf_, settings));
    EXPECT_EQ(SavedFile(), DefaultFile());
}

TEST_F(GameSettingsTest, KeysOfTheFileKeepTheirPlace) {
    // OTHER is no key of the record. It must survive the save with its value unchanged, space
    // included, and stay ahead of SHOT.
    WriteFile("OTHER=x y\r\nSHOT=7\r\n");
    GameSettings settings = Load();
    EXPECT_EQ(settings.SHOT, 7);
    settings.SHOT = 9;
    ASSERT_TRUE(SaveGameSettings(inf_, settings));
    // The first 8 bytes of DefaultFile() are "SHOT=0" and its CR LF. They are cut off because SHOT
    // already stands in the file, rewritten from 7 to 9; the missing keys follow in saving order.
    EXPECT_EQ(SavedFile(), "OTHER=x y\r\nSHOT=9\r\n" + DefaultFile().substr(8));
}

struct ValueCase {
    const char* name;
    const char* file;
    // A pointer to member, so one test body can look at a different field in each case.
    int32_t GameSettings::*field;
    int32_t expected;
};

class ReadValue : public GameSettingsTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ReadValue, TakesTheFileOrTheDefault) {
    WriteFile(GetParam().file);
    EXPECT_EQ(Load().*GetParam().field, GetParam().expected);
}

// ANTIALIAS and BOMB have the default 1, which keeps a default apart from a zero. Text that is no
// number gives the default 1, while an empty value reads as 0. Numbers are not limited to a range:
// 999 and -1 come through. Keys are found only under the last header, so BOMB=9 above [Config] is
// ignored and BOMB=8 below it counts. A line without an equals sign ends the reading, but what
// came before it holds.
INSTANTIATE_TEST_SUITE_P(
    GameSettings, ReadValue,
    ::testing::Values(
        ValueCase{"NotANumberTakesDefault", "ANTIALIAS=on\n", &GameSettings::ANTIALIAS, 1},
        ValueCase{"EmptyValueIsZero", "ANTIALIAS=\n", &GameSettings::ANTIALIAS, 0},
        ValueCase{"NegativeKept", "VOICE=-1\n", &GameSettings::VOICE, -1},
        ValueCase{"OutOfRangeKept", "MUSICVOLUME=999\n", &GameSettings::MUSICVOLUME, 999},
        ValueCase{"LowerCaseKeyNotRead", "bomb=9\n", &GameSettings::BOMB, 1},
        ValueCase{"BeforeTheLastHeaderNotRead", "BOMB=9\n[Config]\n", &GameSettings::BOMB, 1},
        ValueCase{"UnderTheLastHeaderRead", "BOMB=9\n[Config]\nBOMB=8\n", &GameSettings::BOMB, 8},
        ValueCase{"AfterARejectedLineNotRead", "SHOT=3\nbad line\nBOMB=9\n", &GameSettings::BOMB,
                  1},
        ValueCase{"BeforeARejectedLineRead", "SHOT=3\nbad line\nBOMB=9\n", &GameSettings::SHOT, 3}),
    [](const ::testing::TestParamInfo<ValueCase>& param_info) {
        // gtest accepts only letters, digits and underscores here, and each name must be unique
        // within the suite.
        return std::string(param_info.param.name);
    });

// Whether the file was read whole, and the store's message when it was not,
// taken before the look-ups overwrite it.
struct FileReadCase {
    const char* name;
    // Called by the test body, after SetUp has moved into the empty directory, so a relative file
    // name lands there. It may skip the test.
    std::function<void()> prepare;
    SettingsFileRead file;
    const char* message;  // UTF-8; empty when the file was read whole or is absent
};
// gtest finds this by its name and arguments when it prints a parameter; without it, it would
// print the raw bytes of the struct.
void PrintTo(const FileReadCase& c, std::ostream* os) { *os << c.name; }

class FileRead : public GameSettingsTest, public ::testing::WithParamInterface<FileReadCase> {};

TEST_P(FileRead, TellsAFileCutShortFromAMissingOne) {
    GetParam().prepare();
    // GTEST_SKIP returns only from the function it stands in, here the prepare step, so the test
    // body has to leave by itself.
    if (IsSkipped()) return;
    GameSettings settings;
    const SettingsLoad load = LoadGameSettings(inf_, settings);
    EXPECT_EQ(load.file, GetParam().file);
    // Cp932ToUtf8 gives an optional. Bytes that do not decode give an empty one, which equals no
    // expected text, not even "".
    EXPECT_EQ(sorvane::codepage::Cp932ToUtf8(load.message.data()), GetParam().message);
}

void CreateDanglingLink() {
#if defined(_WIN32)
    GTEST_SKIP() << "POSIX only: symbolic links";
#else
    // gone.inf is never created, so the link itself exists while opening it finds nothing.
    std::filesystem::create_symlink("gone.inf", kSettingsFileName);
#endif
}
void CreateEmptyFile() { WriteBytes(kSettingsFileName, ""); }
// Holds a value that is no number, a comment, a blank line and a header. None of these stops the
// reading.
void CreateFileWithUnreadableValues() {
    WriteBytes(kSettingsFileName, "ANTIALIAS=on\r\n;note\r\n\r\n[S]\r\n");
}
// The second line has no equals sign and is quoted in the message with its tab and line feed but
// without the carriage return. BOMB=9 is not reached.
void CreateFileWithRejectedLine() { WriteBytes(kSettingsFileName, "SHOT=3\r\n\tx\r\nBOMB=9\r\n"); }
// Something of that name exists but cannot be opened as a file, which must be told apart from an
// absent file.
void CreateDirectory() { std::filesystem::create_directory(kSettingsFileName); }

INSTANTIATE_TEST_SUITE_P(
    GameSettings, FileRead,
    ::testing::Values(
        FileReadCase{"Missing", [] {}, SettingsFileRead::kAbsent, ""},
        // A link to nowhere is no file either: a save creates its target.
        FileReadCase{"DanglingLink", CreateDanglingLink, SettingsFileRead::kAbsent, ""},
        FileReadCase{"Empty", CreateEmptyFile, SettingsFileRead::kWhole, ""},
        // Keys that are missing or no number do not make a file cut short.
        FileReadCase{"WholeWithUnreadableValues", CreateFileWithUnreadableValues,
                     SettingsFileRead::kWhole, ""},
        FileReadCase{"RejectedLine", CreateFileWithRejectedLine, SettingsFileRead::kCutShort,
                     "ファイル[Sorvane.inf]が解析できません。行番号:2:\tx\n"},
        FileReadCase{"Directory", CreateDirectory, SettingsFileRead::kCutShort,
                     "ファイル[Sorvane.inf]が開けません。"}),
    [](const ::testing::TestParamInfo<FileReadCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(GameSettingsTest, LoadAfterAFailureStillTellsAWholeFile) {
    // A message left from earlier must not pass for one of this load.
    int32_t ignored = 0;
    // This look-up fails and leaves its text in LastMessage.
    inf_.ReadInt(ignored, "NOTTHERE");
    WriteBytes(kSettingsFileName, "SHOT=1\r\n");
    GameSettings settings;
    EXPECT_EQ(LoadGameSettings(inf_, settings).file, SettingsFileRead::kWhole);
}

TEST_F(GameSettingsTest, KeysUnderAHeaderAreSavedUnderIt) {
    // SHOT=9 stands above the header and is therefore not read: the record takes the default 0,
    // and the save writes that 0 over the 9.
    WriteFile("SHOT=9\r\n[Config]\r\nBOMB=7\r\nSSCOUNT=41\r\n");
    GameSettings settings = Load();
    EXPECT_EQ(settings.SHOT, 0);
    EXPECT_EQ(settings.BOMB, 7);
    EXPECT_EQ(settings.SSCOUNT, 41);
    ASSERT_TRUE(SaveGameSettings(inf_, settings));
    // SHOT is rewritten, so it moves under the header, keeping its place.
    EXPECT_EQ(SavedFile(),
              "[Config]\r\nSHOT=0\r\nBOMB=7\r\nSSCOUNT=41\r\nCHANGE=2\r\nREVERSE=3\r\nPAUSE="
              "4\r\n"
              "SSHOT=5\r\nFORMTYPE=0\r\nWINDOW=0\r\nFRAMESKIP=0\r\nANTIALIAS=1\r\nFRAMEVIEW="
              "0\r\n"
              "SCREENSHOT=0\r\nSTARTUP=0\r\nVIEWCAPSULE=0\r\nMUSICVOLUME=0\r\nSEVOLUME=0\r\n"
              "VOICE=0\r\n" +
                  LaterRowLines());
}

// Saving lists SCREENSHOT before STARTUP, but reading takes them the other way round. The file
// order therefore does not give the reading order away, and the test needs LastMessage to see it.
TEST_F(GameSettingsTest, StartupIsReadBeforeScreenshot) {
    // Only these two keys fail; the store's message names the one read last.
    std::string file = DefaultFile();
    // Starting from the full default file makes every other look-up succeed. The lengths 12 and 9
    // are those of the replaced texts, so the rest of the file does not shift into a broken line.
    file.replace(file.find("SCREENSHOT=0"), 12, "SCREENSHOT=x");
    file.replace(file.find("STARTUP=0"), 9, "STARTUP=x");
    WriteFile(file);
    Load();
    EXPECT_EQ(sorvane::codepage::Cp932ToUtf8(inf_.LastMessage),
              "アイテム[SCREENSHOT]は数字以外の文字が使用されています。");
}

TEST_F(GameSettingsTest, ResetKeepsFiveFields) {
    GameSettings settings;
    // Each field gets its own number, from 10 for SHOT to 27 for SSCOUNT, and the table rows go on
    // from 28. A spelled-out field that is reset cannot pass for one that is kept, nor can two
    // kept fields be swapped unnoticed.
    int32_t next = 10;
    for (int32_t GameSettings::*field :
         {&GameSettings::SHOT, &GameSettings::BOMB, &GameSettings::CHANGE, &GameSettings::REVERSE,
          &GameSettings::PAUSE, &GameSettings::SSHOT, &GameSettings::FORMTYPE,
          &GameSettings::WINDOW, &GameSettings::FRAMESKIP, &GameSettings::ANTIALIAS,
          &GameSettings::FRAMEVIEW, &GameSettings::SCREENSHOT, &GameSettings::STARTUP,
          &GameSettings::VIEWCAPSULE, &GameSettings::MUSICVOLUME, &GameSettings::SEVOLUME,
          &GameSettings::VOICE, &GameSettings::SSCOUNT}) {
        settings.*field = next++;
    }
    for (std::size_t i = kSpelledOutRows; i < kGameSettingFields.size(); ++i)
        settings.*kGameSettingFields[i].field = next++;
    // Table rows without the reset flag are compared with this copy, since their numbers depend on
    // their position.
    const GameSettings before = settings;
    ResetGameSettings(settings);
    for (std::size_t i = kSpelledOutRows; i < kGameSettingFields.size(); ++i) {
        const GameSettingField& row = kGameSettingFields[i];
        EXPECT_EQ(settings.*row.field, row.reset ? row.fallback : before.*row.field) << row.key;
        // Puts the kept rows on their fallback too, so that ExpectDefaults can check the whole
        // record below. The five kept fields are set to 0 for the same reason.
        settings.*row.field = row.fallback;
    }
    EXPECT_EQ(settings.VIEWCAPSULE, 23);
    EXPECT_EQ(settings.MUSICVOLUME, 24);
    EXPECT_EQ(settings.SEVOLUME, 25);
    EXPECT_EQ(settings.VOICE, 26);
    EXPECT_EQ(settings.SSCOUNT, 27);
    settings.VIEWCAPSULE = settings.MUSICVOLUME = settings.SEVOLUME = settings.VOICE =
        settings.SSCOUNT = 0;
    ExpectDefaults(settings);
    // A reset changes the record only; the file appears with the next save.
    EXPECT_FALSE(std::filesystem::exists(kSettingsFileName));
}

TEST_F(GameSettingsTest, FailedSaveKeepsTheValuesInTheStore) {
    std::filesystem::create_directory(kSettingsFileName);  // cannot be replaced
    GameSettings settings = Load();
    settings.VOICE = 2;
    // The values go into the store before the file is written, so VOICE reads as 2 from the store
    // although the save failed.
    EXPECT_FALSE(SaveGameSettings(inf_, settings));
    int32_t voice = 0;
    ASSERT_TRUE(inf_.ReadInt(voice, "VOICE"));
    EXPECT_EQ(voice, 2);
}

TEST_F(GameSettingsTest, FullStoreSavesWhatItHoldsButReportsTheKeysItCouldNotAdd) {
    // VOICE and X1 to X127 make exactly 128 items, the most the store holds. VOICE is already in
    // it and can be changed in place; no other key of the record finds room.
    std::string file = "VOICE=1\n";
    for (int i = 1; i < 128; ++i) file += "X" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    WriteFile(file);
    GameSettings settings = Load();
    settings.VOICE = 2;
    // False here does not mean that nothing was written: the file is replaced with the 128 items,
    // and the result reports the keys left out.
    EXPECT_FALSE(SaveGameSettings(inf_, settings));
    // The message names the last key that found no room: the last row's.
    EXPECT_EQ(sorvane::codepage::Cp932ToUtf8(inf_.LastMessage),
              std::string("アイテム[") + kGameSettingFields.back().key +
                  "]が追加できません。アイテム数が上限の128個に達しています。");
    // A second store reads the file back, so the check is on what was written and not on what inf_
    // holds.
    COrunInf reread;
    ASSERT_TRUE(reread.Load(kSettingsFileName));
    EXPECT_EQ(reread.ItemCount, 128);
    EXPECT_STREQ(reread.Items[0].Value, "2");
}
}  // namespace
