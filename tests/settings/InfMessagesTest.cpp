// The store's failure texts: their CP932 bytes, checked against the code
// chart, how a text too long for LastMessage is cut, and how a message is
// taken apart again into its number and what filled it in.
#include "settings/InfMessages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/codepage/Codepage.h"
#include "settings/COrunInf.h"

namespace sorvane::settings {
namespace {

TEST(InfMessages, CannotOpenIsCp932ByteForByte) {
    COrunInf inf;
    ASSERT_FALSE(inf.Load("/nonexistent/a.inf"));
    // "ファイル[" ... "]が開けません。" from the CP932 chart.
    const std::string expected =
        "\x83\x74\x83\x40\x83\x43\x83\x8B["
        "/nonexistent/a.inf"
        "]\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x81\x42";
    EXPECT_EQ(std::string(inf.LastMessage), expected);
}

TEST(InfMessages, ArgumentsFillThePlaceholdersInOrder) {
    std::array<char, 256> out;
    FormatInfMessage(out, InfMessage::kCannotParse, {"s.inf", "12", "abc\n"});
    EXPECT_EQ(codepage::Cp932ToUtf8(out.data()),
              "ファイル[s.inf]が解析できません。行番号:12:abc\n");
    FormatInfMessage(out, InfMessage::kTextTooLong);
    EXPECT_EQ(codepage::Cp932ToUtf8(out.data()),
              "指定されたアイテムのデータ長が255文字を超えました。");
}

TEST(InfMessages, LongParseMessageIsCutAtACharacterBoundary) {
    // 127 "あ" make a rejected piece of 254 bytes. The text before it has an
    // even length, so 255 bytes would end in the middle of a character.
    std::string line;
    for (int i = 0; i < 127; ++i) line += "\x82\xA0";
    std::array<char, 256> out;
    out.fill('#');
    FormatInfMessage(out, InfMessage::kCannotParse, {"p", "1", line});
    std::string message(out.data());
    EXPECT_EQ(message.size(), 254u);
    auto decoded = codepage::Cp932ToUtf8(message);
    ASSERT_TRUE(decoded.has_value()) << "a character was split";
    EXPECT_EQ(decoded->rfind("ファイル[p]が解析できません。行番号:1:ああ", 0), 0u);
}

TEST(InfMessages, LongPathIsCutToTheField) {
    COrunInf inf;
    std::string path = "/nonexistent/" + std::string(400, 'a');
    ASSERT_FALSE(inf.Load(path.c_str()));
    EXPECT_EQ(std::strlen(inf.LastMessage), 255u);
    EXPECT_EQ(std::string(inf.LastMessage).substr(0, 9), "\x83\x74\x83\x40\x83\x43\x83\x8B[");
}

struct SplitCase {
    const char* name;
    InfMessage id;
    std::vector<std::string> args;
};

class SplitInfMessageTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitInfMessageTest, GivesBackNumberAndArguments) {
    const SplitCase& c = GetParam();
    std::array<char, 256> out;
    switch (c.args.size()) {
        case 0:
            FormatInfMessage(out, c.id);
            break;
        case 1:
            FormatInfMessage(out, c.id, {c.args[0]});
            break;
        default:
            FormatInfMessage(out, c.id, {c.args[0], c.args[1], c.args[2]});
            break;
    }
    const std::optional<InfMessageParts> parts = SplitInfMessage(out.data());
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->id, c.id);
    ASSERT_EQ(parts->argCount, c.args.size());
    for (std::size_t i = 0; i < c.args.size(); ++i) EXPECT_EQ(parts->args[i], c.args[i]);
}

// A path may hold "]" and CP932 characters whose second byte is "]" (0x5D).
const std::string kAwkwardPath = "dir]/\x83\x5D.inf";

INSTANTIATE_TEST_SUITE_P(
    EveryMessage, SplitInfMessageTest,
    ::testing::Values(SplitCase{"CannotOpen", InfMessage::kCannotOpen, {kAwkwardPath}},
                      SplitCase{"CannotRead", InfMessage::kCannotRead, {"Sorvane.inf"}},
                      SplitCase{"CannotWrite", InfMessage::kCannotWrite, {"Sorvane.inf"}},
                      SplitCase{"CannotParse",
                                InfMessage::kCannotParse,
                                {"Sorvane.inf", "12", "no equals sign: ]"}},
                      SplitCase{"ItemNotFound", InfMessage::kItemNotFound, {"SHOT"}},
                      SplitCase{"NotANumber", InfMessage::kNotANumber, {"BOMB"}},
                      SplitCase{"TextTooLong", InfMessage::kTextTooLong, {}},
                      SplitCase{"TableFull", InfMessage::kTableFull, {"PAUSE"}},
                      SplitCase{"NoKey", InfMessage::kNoKey, {}}),
    [](const ::testing::TestParamInfo<SplitCase>& test_param) { return test_param.param.name; });

TEST(SplitInfMessage, CutMessageKeepsItsLastTextOnly) {
    std::array<char, 256> out;
    // A long rejected line is cut inside the last text: still that message.
    FormatInfMessage(out, InfMessage::kCannotParse, {"p", "1", std::string(300, 'x')});
    const std::optional<InfMessageParts> parts = SplitInfMessage(out.data());
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->id, InfMessage::kCannotParse);
    EXPECT_EQ(parts->args[1], "1");
    // A long path cuts off the fixed text after it: no message of the store.
    FormatInfMessage(out, InfMessage::kCannotOpen, {std::string(300, 'a')});
    EXPECT_FALSE(SplitInfMessage(out.data()).has_value());
    EXPECT_FALSE(SplitInfMessage("some other text").has_value());
    EXPECT_FALSE(SplitInfMessage("").has_value());
}

}  // namespace
}  // namespace sorvane::settings
