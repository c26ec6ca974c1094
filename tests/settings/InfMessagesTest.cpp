// The store's failure texts: their CP932 bytes, checked against the code
// chart, and how a text too long for LastMessage is cut.
#include "settings/InfMessages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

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

}  // namespace
}  // namespace sorvane::settings
