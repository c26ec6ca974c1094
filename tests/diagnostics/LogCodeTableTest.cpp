// The shape of the diagnostic code table: order, uniqueness, the terminator,
// and messages that are valid CP932 and match their argument kind.
#include "diagnostics/LogCodeTable.h"

#include "platform/codepage/Codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>

namespace {

using sorvane::codepage::Cp932ToUtf8;

// The input-device codes the joypad layer reports, in table order.
constexpr std::array<uint32_t, 21> kInputCodes = {
    0x80001, 0x80002, 0x80003, 0x80004, 0x80005, 0x80007, 0x80008,
    0x80009, 0x8000D, 0x80101, 0x80102, 0x80103, 0x80104, 0x80105,
    0x80106, 0x80107, 0x80108, 0x80109, 0x8010A, 0x8010B, 0x8010C};

TEST(LogCodeTable, HoldsEachCodeOnceWithTheTerminatorLast) {
    const auto table = LogCodeTable();
    ASSERT_EQ(table.size(), 72u);

    const LogCodeEntry& last = table.back();
    EXPECT_EQ(last.code, 0xFFFFFFFFu);
    EXPECT_EQ(last.severity, LogSeverityError);
    EXPECT_EQ(last.argumentKind, LogArgumentNone);
    EXPECT_EQ(Cp932ToUtf8(last.message),
              "存在しないエラーコードです。\nライブラリの開発元に連絡して下さい。");

    std::set<uint32_t> codes;
    for (const LogCodeEntry& entry : table) {
        EXPECT_TRUE(codes.insert(entry.code).second)
            << std::hex << "code 0x" << entry.code << " twice";
    }
}

TEST(LogCodeTable, InputDeviceRowsStandLastInOrder) {
    const auto table = LogCodeTable();
    ASSERT_GE(table.size(), kInputCodes.size() + 1);
    const auto inputRows = table.subspan(table.size() - 1 - kInputCodes.size(), kInputCodes.size());
    for (std::size_t i = 0; i < kInputCodes.size(); ++i) {
        EXPECT_EQ(inputRows[i].code, kInputCodes[i]) << "row " << i;
    }
    // Nothing of the input area appears earlier in the table.
    for (const LogCodeEntry& entry : table.first(table.size() - 1 - kInputCodes.size())) {
        EXPECT_NE(entry.code >> 16, 0x0008u) << std::hex << "0x" << entry.code;
    }
}

// Every message must decode, and its conversions must fit its argument kind:
// a mismatch would read the wrong type from the caller's argument.
TEST(LogCodeTable, MessagesAreCp932AndMatchTheirArgumentKind) {
    for (const LogCodeEntry& entry : LogCodeTable()) {
        SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << entry.code);
        ASSERT_NE(entry.message, nullptr);
        const std::string_view message = entry.message;
        EXPECT_FALSE(message.empty());
        EXPECT_TRUE(Cp932ToUtf8(message).has_value());
        EXPECT_TRUE(entry.severity >= LogSeverityError && entry.severity <= LogSeverityInformation);

        const auto count = [&](std::string_view conversion) {
            std::size_t n = 0;
            for (auto pos = message.find(conversion); pos != std::string_view::npos;
                 pos = message.find(conversion, pos + 1)) {
                ++n;
            }
            return n;
        };
        const std::size_t percents =
            static_cast<std::size_t>(std::count(message.begin(), message.end(), '%'));
        switch (entry.argumentKind) {
            case LogArgumentNone:
                EXPECT_EQ(percents, 0u);
                break;
            case LogArgumentInt32:
                EXPECT_EQ(count("%d"), 1u);
                EXPECT_EQ(percents, 1u);
                break;
            case LogArgumentText:
                EXPECT_EQ(count("%s"), 1u);
                EXPECT_EQ(percents, 1u);
                break;
            default:
                ADD_FAILURE() << "the table uses argument kinds 0, 2 and 5 only, not "
                              << int{entry.argumentKind};
        }
    }
}

TEST(LogCodeTable, FindStopsAtTheTerminator) {
    EXPECT_EQ(FindLogCode(0x80003).code, 0x80003u);
    EXPECT_EQ(FindLogCode(0x10001).code, 0x10001u);  // first row
    EXPECT_EQ(FindLogCode(0x8010C).code, 0x8010Cu);  // last row before the terminator
    EXPECT_EQ(&FindLogCode(0x80006), &LogCodeTable().back());
    EXPECT_EQ(&FindLogCode(0), &LogCodeTable().back());
    EXPECT_EQ(&FindLogCode(0xFFFFFFFF), &LogCodeTable().back());
}

}  // namespace
