// UTF-8 <-> CP932 conversion, checked against byte sequences taken from the
// CP932 code chart rather than from our own converter.
#include "platform/codepage/Codepage.h"

#include <gtest/gtest.h>

namespace sorvane::codepage {
namespace {

struct Case {
    const char* name;
    std::string_view utf8;
    std::string_view cp932;
};

class RoundTrip : public testing::TestWithParam<Case> {};

TEST_P(RoundTrip, BothDirections) {
    const Case& c = GetParam();
    EXPECT_EQ(Utf8ToCp932(c.utf8), std::string(c.cp932));
    EXPECT_EQ(Cp932ToUtf8(c.cp932), std::string(c.utf8));
}

INSTANTIATE_TEST_SUITE_P(
    Codepage, RoundTrip,
    testing::Values(Case{"Empty", "", ""}, Case{"Ascii", "SHOT=0", "SHOT=0"},
                    // "ファイル": katakana in row 5 of JIS X 0208.
                    Case{"Katakana", "ファイル", "\x83\x74\x83\x40\x83\x43\x83\x8B"},
                    // "。" and "［" are punctuation in row 1; "ソ" has 0x5C as its trail byte.
                    Case{"TrailByteIsBackslash", "ソ", "\x83\x5C"},
                    Case{"HalfWidthKatakana", "ｱ", "\xB1"}),
    [](const testing::TestParamInfo<Case>& testInfo) { return std::string(testInfo.param.name); });

TEST(Codepage, RejectsWhatCannotBeConverted) {
    EXPECT_EQ(Utf8ToCp932("\xFF"), std::nullopt);              // not UTF-8
    EXPECT_EQ(Utf8ToCp932("\xF0\x9F\x98\x80"), std::nullopt);  // emoji: not in CP932
    EXPECT_EQ(Cp932ToUtf8("\x83"), std::nullopt);              // lead byte alone
}

TEST(Codepage, LossyDecodingReplacesBadBytes) {
    EXPECT_EQ(Cp932ToUtf8Lossy("A\x83"), "A\xEF\xBF\xBD");
    EXPECT_EQ(Cp932ToUtf8Lossy("\x83\x74"), "フ");
}

}  // namespace
}  // namespace sorvane::codepage
