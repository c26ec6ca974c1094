// The merge of a save over a settings file that another program changed
// since the window read it: what the save writes for a base, the file as it
// is now and the user's changes, run as the window runs it (load the base,
// remember what was shown, prepare, save).
#include "settings/SettingsMerge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "settings/GameSettings.h"
#include "settings/SettingsSnapshot.h"
#include "tests/settings/TestFiles.h"

namespace sorvane::settings::testing {
namespace {

using State = FileSnapshot::State;
using Field = int32_t GameSettings::*;

FileSnapshot Read(std::string bytes) { return {State::kRead, std::move(bytes)}; }

// Every setting's key as a save writes it after `before`, with `values` in
// place of the defaults.
std::string FullFile(const std::map<std::string, std::string>& values,
                     const std::string& before = "") {
    std::string text = before;
    for (const GameSettingField& entry : kGameSettingFields) {
        const auto found = values.find(entry.key);
        text += std::string(entry.key) + "=" +
                (found != values.end() ? found->second : std::to_string(entry.fallback)) + "\r\n";
    }
    return text;
}

std::string Without(std::string text, const std::string& line) {
    return text.erase(text.find(line), line.size());
}

struct MergeCase {
    const char* name;
    FileSnapshot base;  // what the window loaded
    FileSnapshot now;   // the file when the save reads it again
    // What the controls showed where it differs from the base's values (a
    // control clamps a value it cannot show).
    std::vector<std::pair<Field, int32_t>> shownInstead;
    std::vector<std::pair<Field, int32_t>> userChanges;
    bool merged;
    std::string written;
    // An earlier attempt of the same save loaded these bytes into the store.
    const char* earlierAttempt = nullptr;
};
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class SettingsMergeTest : public ::testing::TestWithParam<MergeCase> {
protected:
    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
    }
    void TearDown() override { std::filesystem::current_path(old_dir_); }

    TempDir dir_;
    std::filesystem::path old_dir_;
};

TEST_P(SettingsMergeTest, WritesTheUsersChangesOverTheFileAsItIsNow) {
    const MergeCase& c = GetParam();
    COrunInf inf;
    GameSettings settings;
    LoadGameSettings(c.base, inf, settings);
    SettingsMerge merge;
    merge.SetBase(c.base);
    GameSettings shown = settings;
    for (const auto& [field, value] : c.shownInstead) shown.*field = value;
    merge.SetShown(shown);
    GameSettings wanted = shown;
    for (const auto& [field, value] : c.userChanges) wanted.*field = value;

    if (c.earlierAttempt != nullptr) {
        GameSettings ignored;
        LoadGameSettings(Read(c.earlierAttempt), inf, ignored);
    }
    EXPECT_EQ(merge.Prepare(c.now, wanted, c.earlierAttempt != nullptr, inf, settings), c.merged);
    ASSERT_TRUE(SaveGameSettings(inf, settings));
    EXPECT_EQ(ReadBytes(kSettingsFileName), c.written);
    EXPECT_EQ(merge.Base(), c.base) << "the caller moves the base after a save";
}

const std::string kBase = FullFile({{"SSCOUNT", "41"}}, "LEVEL=3\r\n[Main]\r\n");

INSTANTIATE_TEST_SUITE_P(
    Saves, SettingsMergeTest,
    ::testing::Values(
        MergeCase{
            "OtherProgramsCounterAndKeyStayBesideTheUsersChange",
            Read(kBase),
            Read(FullFile({{"SSCOUNT", "42"}}, "LEVEL=3\r\n[Main]\r\nGAMEKEY=9\r\n")),
            {},
            {{&GameSettings::WINDOW, 1}},
            true,
            FullFile({{"SSCOUNT", "42"}, {"WINDOW", "1"}}, "LEVEL=3\r\n[Main]\r\nGAMEKEY=9\r\n")},
        MergeCase{"UsersChangeWinsOverTheOtherProgramsChangeOfTheSameSetting",
                  Read(kBase),
                  Read(FullFile({{"WINDOW", "2"}, {"FRAMESKIP", "1"}}, "LEVEL=3\r\n[Main]\r\n")),
                  {},
                  {{&GameSettings::WINDOW, 1}},
                  true,
                  FullFile({{"WINDOW", "1"}, {"FRAMESKIP", "1"}}, "LEVEL=3\r\n[Main]\r\n")},
        MergeCase{"ValueTheControlCouldNotShowIsNoChangeOfTheUsers",
                  Read(FullFile({{"WINDOW", "7"}})),
                  Read(FullFile({{"WINDOW", "7"}, {"SSCOUNT", "3"}})),
                  {{&GameSettings::WINDOW, 1}},
                  {{&GameSettings::FRAMESKIP, 2}},
                  true,
                  FullFile({{"WINDOW", "7"}, {"FRAMESKIP", "2"}, {"SSCOUNT", "3"}})},
        MergeCase{"WindowsOwnBytesAreWrittenOverAsAlways",
                  Read(FullFile({{"WINDOW", "7"}})),
                  Read(FullFile({{"WINDOW", "7"}})),
                  {{&GameSettings::WINDOW, 1}},
                  {{&GameSettings::FRAMESKIP, 2}},
                  false,
                  FullFile({{"WINDOW", "1"}, {"FRAMESKIP", "2"}})},
        MergeCase{"FileRemovedSinceIsWrittenFromTheWindowsStore",
                  Read("OTHER=5\r\nWINDOW=0\r\n"),
                  FileSnapshot{},
                  {},
                  {{&GameSettings::WINDOW, 1}},
                  false,
                  "OTHER=5\r\nWINDOW=1\r\n" + Without(FullFile({}), "WINDOW=0\r\n")},
        MergeCase{"FileThatCannotBeOpenedNowHasNothingToKeep",
                  Read("OTHER=5\r\n"),
                  FileSnapshot{State::kCannotOpen, ""},
                  {},
                  {},
                  false,
                  "OTHER=5\r\n" + FullFile({})},
        MergeCase{"SameBytesCutByAReadErrorAreAnotherFile",
                  Read(FullFile({{"VOICE", "2"}})),
                  FileSnapshot{State::kReadError, "VOICE=1\r\nTAIL"},
                  {},
                  {{&GameSettings::SEVOLUME, 64}},
                  true,
                  "VOICE=1\r\n" + Without(FullFile({{"SEVOLUME", "64"}}), "VOICE=0\r\n")},
        MergeCase{"UsersChangeOfAKeyBeforeTheLastHeaderMovesUnderIt",
                  Read("SHOT=3\r\n[Game]\r\nX=1\r\n"),
                  Read("SHOT=3\r\nY=2\r\n[Game]\r\nX=1\r\n[Game]\r\nZ=0\r\n"),
                  {},
                  {{&GameSettings::SHOT, 6}},
                  true,
                  "Y=2\r\n[Game]\r\nX=1\r\n[Game]\r\nSHOT=6\r\nZ=0\r\n" + FullFile({}).substr(8)},
        MergeCase{"LaterAttemptBuildsAfreshOnTheWindowsOwnBytes",
                  Read(kBase),
                  Read(kBase),
                  {},
                  {{&GameSettings::MUSICVOLUME, 30}},
                  false,
                  FullFile({{"SSCOUNT", "41"}, {"MUSICVOLUME", "30"}}, "LEVEL=3\r\n[Main]\r\n"),
                  "STRAY=1\r\n"},
        MergeCase{"LaterAttemptOverAnotherChangeMergesAgain",
                  Read(kBase),
                  Read(FullFile({{"SSCOUNT", "43"}}, "LEVEL=3\r\n[Main]\r\n")),
                  {},
                  {{&GameSettings::SSCOUNT, 0}},
                  true,
                  FullFile({{"SSCOUNT", "0"}}, "LEVEL=3\r\n[Main]\r\n"),
                  "STRAY=1\r\n"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace sorvane::settings::testing
