// CP932 character boundaries: where a text may be cut, and the fixed-buffer
// builder that the store's messages and the log records are made in.
#include "platform/codepage/Cp932Text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/codepage/Cp932TextBuilder.h"

namespace sorvane::codepage {
namespace {

struct CutCase {
    const char* name;
    std::string text;
    std::size_t limit;
    std::size_t expected;
};

class Cp932Cut : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cp932Cut, KeepsWholeCharacters) {
    const CutCase& c = GetParam();
    EXPECT_EQ(Cp932PrefixLength(c.text, c.limit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp932Cut,
    ::testing::Values(CutCase{"FitsWhole", "ab\x82\xA0", 4, 4},
                      CutCase{"AsciiCutAnywhere", "abcdef", 3, 3},
                      CutCase{"DoubleByteNotSplit", "a\x82\xA0", 2, 1},
                      // 0x5C and 0x40 are trail bytes here, not characters.
                      CutCase{"TrailByteInAsciiRange", "\x83\x5C\x83\x40z", 3, 2},
                      CutCase{"UpperLeadRange", "\xE0\x40\xFC\x40", 3, 2},
                      CutCase{"HalfWidthKatakanaIsOneByte", "\xB1\xB2\xB3", 2, 2},
                      // A broken character at the very end is kept only whole.
                      CutCase{"LeadByteAtTheEndCut", "ab\x82", 3, 2},
                      CutCase{"LeadByteAtTheEndKept", "ab\x82", 4, 3}),
    [](const ::testing::TestParamInfo<CutCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

// Pieces appended to an 8-byte buffer (7 bytes of text and the zero).
struct BuildCase {
    const char* name;
    std::vector<std::string> pieces;
    std::string expected;
};

class Cp932Build : public ::testing::TestWithParam<BuildCase> {};

TEST_P(Cp932Build, DropsWhatDoesNotFitAndNeverHalfACharacter) {
    std::array<char, 8> buffer;
    buffer.fill('#');
    Cp932TextBuilder text(buffer);
    for (const std::string& piece : GetParam().pieces) text.Append(piece);
    const std::size_t length = text.Finish();
    EXPECT_EQ(std::string(buffer.data(), length), GetParam().expected);
    EXPECT_EQ(buffer[length], '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, Cp932Build,
    ::testing::Values(
        BuildCase{"Nothing", {}, ""}, BuildCase{"FitsExactly", {"abc", "defg"}, "abcdefg"},
        BuildCase{"AsciiCutAtTheEnd", {"abcde", "fghij"}, "abcdefg"},
        // "あい" after "abcd": the trail byte of "い" would be byte 8.
        BuildCase{"CharacterCutByTheEndDroppedWhole", {"abcd", "\x82\xA0\x82\xA2"}, "abcd\x82\xA0"},
        BuildCase{"TrailByteLikeBackslashIsNoBoundary",
                  {"a", "\x83\x5C\x83\x5C\x83\x5C"},
                  "a\x83\x5C\x83\x5C\x83\x5C"},
        BuildCase{"PiecesAfterAFullBufferDropped", {"abcdefg", "\x82\xA0", "h"}, "abcdefg"}),
    [](const ::testing::TestParamInfo<BuildCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

TEST(Cp932Format, IsCutLikeAppendedText) {
    std::array<char, 8> buffer;
    Cp932TextBuilder text(buffer);
    text.Append("abcd");
    text.AppendFormat("%s%d", "\x82\xA0\x82\xA2", 7);  // "あい7": only "あ" fits whole
    EXPECT_EQ(text.Finish(), 6u);
    EXPECT_EQ(std::string(buffer.data()), "abcd\x82\xA0");
}

}  // namespace
}  // namespace sorvane::codepage
