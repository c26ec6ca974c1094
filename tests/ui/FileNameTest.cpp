// Names carried without loss: any bytes back as the same bytes, shown with
// U+FFFD for what is not UTF-8.
#include "ui/FileName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sorvane::ui::DecodeFileName;
using sorvane::ui::DisplayFileName;
using sorvane::ui::EncodeFileName;
using sorvane::ui::HasUndecodableBytes;

struct NameCase {
    const char* name;
    std::string bytes;
    const char* shown;  // UTF-8
    bool undecodable;
};

class FileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameTest, BytesComeBackAndShowAsText) {
    const NameCase& c = GetParam();
    const QByteArray bytes = QByteArray::fromStdString(c.bytes);
    const QString name = DecodeFileName(bytes);
    EXPECT_EQ(EncodeFileName(name), bytes);
    EXPECT_EQ(DisplayFileName(name), QString::fromUtf8(c.shown));
    EXPECT_EQ(HasUndecodableBytes(name), c.undecodable);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNameTest,
    ::testing::Values(NameCase{"Ascii", "game/dir", "game/dir", false},
                      NameCase{"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC", "日本", false},
                      NameCase{"FourByte", "\xF0\x9F\x8E\xAE", "\xF0\x9F\x8E\xAE", false},
                      NameCase{"ShiftJis", "sjis\x93\xfa\x96\x7b",
                               "sjis\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD{", true},
                      NameCase{"Overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", true},
                      NameCase{"EncodedSurrogate", "\xED\xA0\x80",
                               "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", true},
                      NameCase{"CutSequence", "a\xE6\x97", "a\xEF\xBF\xBD\xEF\xBF\xBD", true},
                      NameCase{"AboveUnicode", "\xF4\x90\x80\x80",
                               "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", true},
                      NameCase{"ReplacementItself", "\xEF\xBF\xBD", "\xEF\xBF\xBD", false}),
    [](const ::testing::TestParamInfo<NameCase>& test_param) { return test_param.param.name; });

TEST(FileNameText, TypedTextIsItsUtf8) {
    EXPECT_EQ(EncodeFileName(QString::fromUtf8("ゲーム")),
              QByteArray("\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0"));
    // A lone surrogate that no decoding made has no byte of its own.
    EXPECT_EQ(EncodeFileName(QString(QChar(0xD800))), QByteArray("\xEF\xBF\xBD"));
}

}  // namespace
