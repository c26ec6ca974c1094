// The bound on what a snapshot of the settings file keeps: a file longer
// than any the store can hold is read no further and counts as one that was
// not read to its end, with the settings before that point taken.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "platform/codepage/Codepage.h"
#include "settings/COrunInf.h"
#include "settings/GameSettings.h"
#include "settings/SettingsSnapshot.h"
#include "tests/settings/TestFiles.h"

namespace sorvane::settings::testing {
namespace {

// "WINDOW=1" then comment lines, `size` bytes in all.
std::string SettingsThenComments(std::size_t size) {
    std::string text = "WINDOW=1\r\n";
    const std::string comment = "; a comment line of a settings file that grew far too long\r\n";
    while (text.size() + comment.size() <= size) text += comment;
    text.append(size - text.size(), ';');
    return text;
}

struct LimitCase {
    const char* name;
    std::size_t size;
    FileSnapshot::State state;
    SettingsFileRead read;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class SnapshotLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SnapshotLimitTest, KeepsAtMostTheLimitAndSaysWhenItStopped) {
    const LimitCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("Sorvane.inf");
    const std::string bytes = SettingsThenComments(c.size);
    WriteBytes(path, bytes);

    const FileSnapshot snapshot = ReadSnapshot(path.c_str());
    EXPECT_EQ(snapshot.state, c.state);
    EXPECT_EQ(snapshot.bytes.size(), std::min(c.size, kSnapshotByteLimit));
    EXPECT_TRUE(bytes.compare(0, snapshot.bytes.size(), snapshot.bytes) == 0);
    EXPECT_LE(snapshot.bytes.capacity(), 2 * kSnapshotByteLimit) << "memory stays bounded";

    COrunInf inf;
    GameSettings settings;
    const SettingsLoad load = LoadGameSettings(snapshot, inf, settings);
    EXPECT_EQ(load.file, c.read);
    EXPECT_EQ(settings.WINDOW, 1) << "what stands before the limit is taken";
    if (c.read == SettingsFileRead::kCutShort) {
        EXPECT_EQ(sorvane::codepage::Cp932ToUtf8(load.message.data()).value_or("?"),
                  "ファイル[Sorvane.inf]が読み込めません。");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SnapshotLimitTest,
    ::testing::Values(LimitCase{"JustBelow", kSnapshotByteLimit - 1, FileSnapshot::State::kRead,
                                SettingsFileRead::kWhole},
                      LimitCase{"Exactly", kSnapshotByteLimit, FileSnapshot::State::kRead,
                                SettingsFileRead::kWhole},
                      LimitCase{"OneByteMore", kSnapshotByteLimit + 1,
                                FileSnapshot::State::kTooLarge, SettingsFileRead::kCutShort},
                      LimitCase{"ManyTimesLarger", 5 * kSnapshotByteLimit + 7,
                                FileSnapshot::State::kTooLarge, SettingsFileRead::kCutShort}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace sorvane::settings::testing
