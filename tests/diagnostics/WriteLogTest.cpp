// Formatting of log records: context, message with its argument, severity
// suffix, the record of an unknown code, and cutting at the buffer's end.
#include "diagnostics/LogCodeTable.h"
#include "diagnostics/WriteLog.h"

#include "platform/codepage/Codepage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace {

using sorvane::codepage::Cp932ToUtf8;
using sorvane::codepage::Utf8ToCp932;

using Record = std::array<char, LogRecordCapacity>;

std::string Format(uint32_t code, const char* context, const void* argument) {
    Record record;
    const std::size_t length = FormatLogRecord(code, context, argument, record);
    EXPECT_EQ(record[length], '\0');
    return std::string(record.data(), length);
}

std::string FormatEntry(const LogCodeEntry& entry, const char* context, const void* argument) {
    Record record;
    const std::size_t length = FormatLogEntry(entry, context, argument, record);
    EXPECT_EQ(record[length], '\0');
    return std::string(record.data(), length);
}

// The record decoded for comparison; a record that is not valid CP932 fails here.
std::string FormatUtf8(uint32_t code, const char* context, const void* argument) {
    const std::string record = Format(code, context, argument);
    const auto utf8 = Cp932ToUtf8(record);
    EXPECT_TRUE(utf8.has_value()) << "record is not CP932";
    return utf8.value_or("");
}

constexpr const char* kInitialize = "COrunInput::Initialize();";
constexpr const char* kGetJoyButton = "COrunInput::GetJoyButton()";
const int32_t kTwo = 2;
const int32_t kThree = 3;
const int32_t kMinusOne = -1;
const int32_t kWidth = 640;
const char kImageName[] = "title.png";

struct RecordCase {
    const char* name;
    uint32_t code;
    const char* context;
    const void* argument;
    std::string_view expected;  // UTF-8
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class RecordText : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordText, IsContextMessageAndSuffix) {
    const RecordCase& c = GetParam();
    EXPECT_EQ(FormatUtf8(c.code, c.context, c.argument), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    WriteLog, RecordText,
    testing::Values(
        RecordCase{"Error", 0x80003, kInitialize, nullptr,
                   "COrunInput::Initialize();キーボードデバイスのフォーマット設定に失敗しました。ErrorCode[00080003]"},
        RecordCase{"Warning", 0x80005, kInitialize, nullptr,
                   "COrunInput::Initialize();ジョイスティックデバイスを取得できませんでした。WarningCode[00080005]"},
        RecordCase{"InformationWithCount", 0x80105, kInitialize, &kTwo,
                   "COrunInput::Initialize();ジョイスティックデバイスの接続数：2"},
        RecordCase{"GetJoyButtonUnassigned", 0x8000D, kGetJoyButton, &kThree,
                   "COrunInput::GetJoyButton()ジョイスティックデバイス[3]は確保されていません。"},
        RecordCase{"NegativeNumber", 0x80106, kInitialize, &kMinusOne,
                   "COrunInput::Initialize();ジョイスティックデバイス[-1]の設定を開始します。"},
        RecordCase{"NoContext", 0x8010C, nullptr, nullptr, "DirectInput8インスタンスの解放に成功しました。"},
        RecordCase{"EmptyContext", 0x8010A, "", nullptr, "キーボードデバイスを解放しました。"},
        // Hex letters in the suffix are upper case.
        RecordCase{"WarningSuffixUpperHex", 0x4000A, nullptr, nullptr,
                   "アニメーションデータが存在しないので、アニメーションは行いません。WarningCode[0004000A]"},
        RecordCase{"ErrorSuffixUpperHex", 0x3000A, nullptr, nullptr,
                   "頂点データ管理確保するだけのメモリが足りません。ErrorCode[0003000A]"},
        RecordCase{"LeadingSpacesKept", 0x30101, nullptr, &kWidth, "  Width [640]"},
        RecordCase{"Text", 0x30100, nullptr, kImageName, "画像ファイル[title.png]の読込に成功しました。"},
        RecordCase{"TextWithSuffix", 0x100008, nullptr, kImageName,
                   "テクスチャファイル[title.png]の読込に失敗しました。ErrorCode[00100008]"},
        // A missing argument is shown as 0 or as an empty text rather than read.
        RecordCase{"MissingNumber", 0x80105, kInitialize, nullptr,
                   "COrunInput::Initialize();ジョイスティックデバイスの接続数：0"},
        RecordCase{"MissingText", 0x40003, nullptr, nullptr, "Xファイル[]の読込に失敗しました。ErrorCode[00040003]"},
        // Unknown codes: the terminator's two lines, then the code in lower case; no context.
        RecordCase{"UnknownCodeDropsContext", 0x80006, kInitialize, &kTwo,
                   "存在しないエラーコードです。\nライブラリの開発元に連絡して下さい。\nErrorCode[00080006]"},
        RecordCase{"UnknownCodeLowerHex", 0xABCDE, nullptr, nullptr,
                   "存在しないエラーコードです。\nライブラリの開発元に連絡して下さい。\nErrorCode[000abcde]"},
        RecordCase{"TerminatorCode", 0xFFFFFFFF, kInitialize, nullptr,
                   "存在しないエラーコードです。\nライブラリの開発元に連絡して下さい。\nErrorCode[ffffffff]"}),
    [](const testing::TestParamInfo<RecordCase>& testInfo) { return std::string(testInfo.param.name); });
// clang-format on

// Bytes from the CP932 code chart, not from our converter. "ソ" is 83 5C: its
// trail byte is the backslash, which must pass through formatting untouched.
TEST(WriteLog, RecordBytesAreCp932) {
    constexpr std::string_view kExpected =
        "COrunInput::Initialize();"
        "\x83\x5C\x83\x74\x83\x67\x83\x45\x83\x46\x83\x41\x83\x82\x81\x5B\x83\x68(SW)";  // ソフトウェアモード(SW)
    EXPECT_EQ(Format(0x20103, kInitialize, nullptr), kExpected);

    // キーボード … 失敗しました。ErrorCode[…]: head and tail of an input-device error record.
    const std::string record = Format(0x80003, nullptr, nullptr);
    EXPECT_EQ(record.substr(0, 10), "\x83\x4C\x81\x5B\x83\x7B\x81\x5B\x83\x68");  // キーボード
    EXPECT_EQ(record.substr(record.size() - 21),
              "\x81\x42"
              "ErrorCode[00080003]");  // 。ErrorCode[…]
}

// Argument kinds 1 and 3 exist for callers but no table row uses them.
TEST(WriteLog, SignedByteAndIntegerPairArguments) {
    const std::string byteFormat = Utf8ToCp932("値[%d]").value();
    const int8_t negative = -5;
    const LogCodeEntry byteEntry{0x70001, LogSeverityWarning, LogArgumentInt8, byteFormat.c_str()};
    EXPECT_EQ(Cp932ToUtf8(FormatEntry(byteEntry, "ctx:", &negative)),
              "ctx:値[-5]WarningCode[00070001]");
    EXPECT_EQ(Cp932ToUtf8(FormatEntry(byteEntry, nullptr, nullptr)), "値[0]WarningCode[00070001]");

    const std::string pairFormat = Utf8ToCp932("幅%d 高さ%d").value();
    const int32_t pair[] = {640, -480};
    const LogCodeEntry pairEntry{0x70102, LogSeverityInformation, LogArgumentInt32Pair,
                                 pairFormat.c_str()};
    EXPECT_EQ(Cp932ToUtf8(FormatEntry(pairEntry, nullptr, pair)), "幅640 高さ-480");
    EXPECT_EQ(Cp932ToUtf8(FormatEntry(pairEntry, nullptr, nullptr)), "幅0 高さ0");
}

// A record longer than the buffer stops at the last whole character that fits,
// whichever part of the record runs over.
struct OverflowCase {
    const char* name;
    std::size_t contextLength;  // ASCII bytes in front of the message
    uint32_t code;
    std::size_t expectedLength;
};

void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

class Overflow : public testing::TestWithParam<OverflowCase> {};

TEST_P(Overflow, CutsAtAWholeCharacter) {
    const OverflowCase& c = GetParam();
    const std::string context(c.contextLength, 'x');
    const int32_t number = 7;
    const std::string record = Format(c.code, context.c_str(), &number);
    EXPECT_EQ(record.size(), c.expectedLength);
    EXPECT_TRUE(Cp932ToUtf8(record).has_value()) << "record ends in half a character";
    EXPECT_EQ(record.substr(0, c.contextLength), context.substr(0, record.size()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    WriteLog, Overflow,
    testing::Values(
        // 2047 bytes of room: a two-byte character starting at byte 2046 does not fit.
        OverflowCase{"MessageHalfCharacterDropped", 2046, 0x80003, 2046},
        OverflowCase{"FormattedHalfCharacterDropped", 2046, 0x80106, 2046},
        OverflowCase{"MessageFillsExactly", 2045, 0x80003, 2047},
        // 52 bytes of message, then the suffix runs over after "ErrorCode".
        OverflowCase{"SuffixCut", 1986, 0x80003, 2047},
        OverflowCase{"ContextAloneTooLong", 5000, 0x80003, 2047}),
    [](const testing::TestParamInfo<OverflowCase>& testInfo) { return std::string(testInfo.param.name); });
// clang-format on

TEST(WriteLog, LongTextArgumentIsCut) {
    const std::string name(4000, 'n');
    const std::string record = Format(0x30100, nullptr, name.c_str());
    EXPECT_EQ(record.size(), LogRecordCapacity - 1);
    const std::string_view head = "画像ファイル[nnn";
    EXPECT_EQ(Cp932ToUtf8(record).value_or("?").substr(0, head.size()), head);
}

}  // namespace
