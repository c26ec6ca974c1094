// The store in memory: classification of pieces, integer look-up and update,
// sections, store order, and the limits of the fixed tables.
#include "settings/COrunInf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/codepage/Codepage.h"
#include "tests/settings/StoreContents.h"

namespace {

// Nothing derives from the store: no virtual functions, no virtual destructor.
static_assert(!std::is_polymorphic_v<COrunInf>);
static_assert(!std::is_copy_constructible_v<COrunInf> && !std::is_copy_assignable_v<COrunInf>);

using sorvane::settings::testing::Item;
using sorvane::settings::testing::ItemsOf;
using sorvane::settings::testing::Message;

// A failed ASSERT leaves only this helper, so the calling test goes on. Skipped lines (result 1)
// pass as well as stored ones; only -1 fails.
void Parse(COrunInf& inf, std::initializer_list<const char*> lines) {
    for (const char* line : lines) ASSERT_NE(inf.ParseLine(line), -1) << line;
}

TEST(COrunInf, FieldsKeepTheirOrder) {
    COrunInf inf;
    auto at = [&](const void* field) { return reinterpret_cast<const char*>(field); };
    // Items has to start at the object's own address; the fields after it only have to follow in
    // rising order, so padding between them is allowed.
    EXPECT_EQ(at(&inf), at(&inf.Items));  // no table of virtual operations before it
    EXPECT_LT(at(&inf.Items), at(&inf.ItemCount));
    EXPECT_LT(at(&inf.ItemCount), at(&inf.SectionCount));
    EXPECT_LT(at(&inf.SectionCount), at(&inf.CurrentSection));
    EXPECT_LT(at(&inf.CurrentSection), at(&inf.LastMessage));
    EXPECT_LT(at(&inf.LastMessage), at(&inf.SectionNames));
}

TEST(COrunInf, NewStoreIsEmpty) {
    COrunInf inf;
    EXPECT_EQ(inf.ItemCount, 0);
    // Section 0 exists from the start without a header and takes the items that come before the
    // first one, hence a count of 1 in an empty store.
    EXPECT_EQ(inf.SectionCount, 1);
    EXPECT_EQ(inf.CurrentSection, 0);
    EXPECT_EQ(inf.LastMessage[0], '\0');
    for (const auto& name : inf.SectionNames) EXPECT_EQ(name[0], '\0');
}

TEST(COrunInf, ClearEmptiesTheTablesAndReturnsToSectionZero) {
    COrunInf inf;
    Parse(inf, {"A=1\n", "[S]\n", "B=22\n"});
    int32_t ignored;
    // The failed look-up is there to leave a message, so that the test can show that Clear keeps
    // LastMessage while it empties the tables.
    ASSERT_FALSE(inf.ReadInt(ignored, "missing"));
    std::string message = inf.LastMessage;
    inf.Clear();
    EXPECT_EQ(inf.ItemCount, 0);
    EXPECT_EQ(inf.SectionCount, 1);
    EXPECT_EQ(inf.CurrentSection, 0);
    EXPECT_EQ(inf.LastMessage, message);
    // All 128 slots are checked byte by byte, not just up to ItemCount or the first terminator, so
    // text left behind in a used slot would be found.
    const auto* bytes = reinterpret_cast<const unsigned char*>(inf.Items);
    std::size_t nonzero = 0;
    for (std::size_t i = 0; i < sizeof(InfItem) * 128; ++i) nonzero += bytes[i] != 0;
    EXPECT_EQ(nonzero, 0u);
}

struct ParseCase {
    const char* name;
    const char* line;
    // 0 means the piece was taken (a header, an item or a comment), 1 that it was skipped, and -1
    // that it was rejected.
    int result;
    std::vector<Item> items;  // what the store holds afterwards
    int32_t section_count;
    const char* section_name;  // name of section 1, when one was opened
};

class ParseLineCase : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLineCase, ClassifiesThePiece) {
    const ParseCase& c = GetParam();
    COrunInf inf;
    EXPECT_EQ(inf.ParseLine(c.line), c.result);
    EXPECT_EQ(ItemsOf(inf), c.items);
    EXPECT_EQ(inf.SectionCount, c.section_count);
    // A header opens a section at the end of the table and makes it current, so the current
    // section is the last one after any single piece.
    EXPECT_EQ(inf.CurrentSection, c.section_count - 1);
    if (c.section_name != nullptr) {
        EXPECT_STREQ(inf.SectionNames[1], c.section_name);
    }
    // ParseLine reports through its result alone: even a rejected piece leaves the message empty.
    EXPECT_EQ(inf.LastMessage[0], '\0');
}

// The rows fix the order of the decisions. A leading "[" is looked at before "=", so "[A=1" is
// skipped and gives no item; "=" is looked at before ";", so ";K=V" is an item with the key ";K".
// The first "]" ends a section name and the first "=" ends a key.
INSTANTIATE_TEST_SUITE_P(
    COrunInf, ParseLineCase,
    ::testing::Values(
        ParseCase{"Header", "[Game]\n", 0, {}, 2, "Game"},
        ParseCase{"HeaderIgnoresTextAfterBracket", "[A]B]x=1\n", 0, {}, 2, "A"},
        ParseCase{"HeaderWithEmptyName", "[]\n", 0, {}, 2, ""},
        ParseCase{"HeaderWithoutBracketSkipped", "[A\n", 1, {}, 1, nullptr},
        ParseCase{"HeaderWinsOverEquals", "[A=1\n", 1, {}, 1, nullptr},
        ParseCase{"Item", "KEY=12\n", 0, {{0, "KEY", "12"}}, 1, nullptr},
        ParseCase{"ItemWithoutLineFeed", "KEY=12", 0, {{0, "KEY", "12"}}, 1, nullptr},
        ParseCase{"BlanksBelongToKeyAndValue", " K \t= V \n", 0, {{0, " K \t", " V "}}, 1, nullptr},
        ParseCase{"FurtherEqualsInValue", "K=a=b\n", 0, {{0, "K", "a=b"}}, 1, nullptr},
        ParseCase{"EmptyKeyAndValue", "=\n", 0, {{0, "", ""}}, 1, nullptr},
        ParseCase{"ValueEndsAtFirstLineFeed", "K=v\nw\n", 0, {{0, "K", "v"}}, 1, nullptr},
        ParseCase{"CommentWithEqualsIsAnItem", ";K=V\n", 0, {{0, ";K", "V"}}, 1, nullptr},
        ParseCase{"Comment", "; note\n", 0, {}, 1, nullptr},
        ParseCase{"EmptyLineSkipped", "\n", 1, {}, 1, nullptr},
        ParseCase{"BlankLineRejected", "  \n", -1, {}, 1, nullptr},
        ParseCase{"TabLineRejected", "\t\n", -1, {}, 1, nullptr},
        ParseCase{"WordRejected", "abc\n", -1, {}, 1, nullptr},
        ParseCase{"EmptyTextRejected", "", -1, {}, 1, nullptr},
        // The second byte of a double-byte character counts as "]".
        ParseCase{"TrailByteIsABracket", "[\x81]x]\n", 0, {}, 2, "\x81"}),
    [](const ::testing::TestParamInfo<ParseCase>& testInfo) {
        // GoogleTest builds the test's name from this, so each case name must be unique and made
        // of letters, digits or underscores.
        return std::string(testInfo.param.name);
    });

TEST(COrunInf, ParseLineRejectsNull) {
    COrunInf inf;
    EXPECT_EQ(inf.ParseLine(nullptr), -1);
}

TEST(COrunInf, ItemsTakeTheSectionOfTheLastHeader) {
    COrunInf inf;
    // The second "[X]" opens a section of its own instead of returning to the first: C lands in
    // section 2, and the two sections share a name.
    Parse(inf, {"A=1\n", "[X]\n", "B=2\n", "[X]\n", "C=3\n"});
    EXPECT_EQ(ItemsOf(inf), (std::vector<Item>{{0, "A", "1"}, {1, "B", "2"}, {2, "C", "3"}}));
    EXPECT_EQ(inf.SectionCount, 3);
    EXPECT_EQ(inf.CurrentSection, 2);
}

struct ReadCase {
    const char* name;
    const char* value;
    bool ok;
    // This is compared only when ok is true; the failing rows carry 0 as a filler.
    int32_t number;
};

class ReadIntValue : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadIntValue, ParsesOrFails) {
    const ReadCase& c = GetParam();
    COrunInf inf;
    ASSERT_EQ(inf.ParseLine(("VAL=" + std::string(c.value)).c_str()), 0);
    // The starting value appears in no row, so an unwanted write by a failing ReadInt shows up,
    // and so does a successful one that stores nothing.
    int32_t number = 4711;
    EXPECT_EQ(inf.ReadInt(number, "VAL"), c.ok);
    if (c.ok) {
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(inf.LastMessage[0], '\0');
    } else {
        EXPECT_EQ(number, 4711) << "the caller's value must stay";
        EXPECT_EQ(Message(inf), "アイテム[VAL]は数字以外の文字が使用されています。");
    }
}

// Digits beyond the range wrap modulo 2 to the 32 instead of failing: 4294967297 is 4294967296 + 1
// and reads as 1, while 2147483648 becomes INT32_MIN. Empty text or a lone sign counts as 0, but a
// blank or a second sign makes the value fail.
INSTANTIATE_TEST_SUITE_P(
    COrunInf, ReadIntValue,
    ::testing::Values(ReadCase{"Empty", "", true, 0}, ReadCase{"MinusAlone", "-", true, 0},
                      ReadCase{"PlusAlone", "+", true, 0}, ReadCase{"Plus", "+5", true, 5},
                      ReadCase{"Minus", "-12", true, -12}, ReadCase{"LeadingZeros", "007", true, 7},
                      ReadCase{"Largest", "2147483647", true, INT32_MAX},
                      ReadCase{"Smallest", "-2147483648", true, INT32_MIN},
                      ReadCase{"WrapsToNegative", "2147483648", true, INT32_MIN},
                      ReadCase{"WrapsModulo2To32", "4294967297", true, 1},
                      ReadCase{"LongNumberWraps", "99999999999999999999", true, 1661992959},
                      ReadCase{"TrailingLetter", "12a", false, 0},
                      ReadCase{"BlankBefore", " 12", false, 0},
                      ReadCase{"BlankAfter", "12 ", false, 0},
                      ReadCase{"TwoSigns", "--1", false, 0}, ReadCase{"PlusMinus", "+-1", false, 0},
                      ReadCase{"Hex", "0x10", false, 0}),
    [](const ::testing::TestParamInfo<ReadCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

TEST(COrunInf, ReadIntSearchesOnlyTheCurrentSectionInStoreOrder) {
    COrunInf inf;
    // Section 0 gets A and "K ", section X gets B twice and stays current, so B is found at once
    // and A only after the switch back.
    Parse(inf, {"A=1\n", "K =9\n", "[X]\n", "B=2\n", "B=3\n"});
    int32_t number = -1;
    EXPECT_TRUE(inf.ReadInt(number, "B"));
    EXPECT_EQ(number, 2);

    number = -1;
    EXPECT_FALSE(inf.ReadInt(number, "A"));
    EXPECT_EQ(number, -1);
    EXPECT_EQ(Message(inf), "アイテム[A]が読み込めませんでした。");

    // Assigning the field is enough to direct the look-up to another section; no header has to be
    // parsed again.
    inf.CurrentSection = 0;
    EXPECT_TRUE(inf.ReadInt(number, "A"));
    EXPECT_EQ(number, 1);
    // The blank before "=" is part of the key.
    EXPECT_FALSE(inf.ReadInt(number, "K"));
    EXPECT_TRUE(inf.ReadInt(number, "K "));
    EXPECT_EQ(number, 9);
    EXPECT_FALSE(inf.ReadInt(number, "k "));  // case-sensitive
}

TEST(COrunInf, WriteIntRewritesTheFirstMatchAnywhereAndMovesIt) {
    COrunInf inf;
    Parse(inf, {"A=1\n", "D=x\n", "[X]\n", "B=2\n", "D=y\n"});
    // Unlike ReadInt, WriteInt searches every section. A is found in section 0 while X is current,
    // so the item keeps its place in the table but its section changes from 0 to 1.
    EXPECT_TRUE(inf.WriteInt("A", -5));
    EXPECT_TRUE(inf.WriteInt("D", 123456));
    EXPECT_EQ(ItemsOf(inf), (std::vector<Item>{
                                {1, "A", "-5"}, {1, "D", "123456"}, {1, "B", "2"}, {1, "D", "y"}}));
    // Of the two D items in X, the look-up sees the first.
    int32_t number = 0;
    ASSERT_TRUE(inf.ReadInt(number, "D"));
    EXPECT_EQ(number, 123456);
    // A shorter value leaves no trace of the longer one.
    EXPECT_TRUE(inf.WriteInt("D", 7));
    // The look at eight raw bytes goes past the terminator: after "123456" is replaced by "7", the
    // places of "23456" must hold zeros as well.
    EXPECT_EQ(std::string(inf.Items[1].Value, 8), std::string("7\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(inf.LastMessage[0], '\0');
}

TEST(COrunInf, WriteIntAddsMissingKeysToTheCurrentSection) {
    COrunInf inf;
    Parse(inf, {"A=1\n", "[X]\n"});
    // False here means that the key was not found and a new item was added, so it is not a failure
    // by itself. INT32_MIN is the longest text an int32_t can give, eleven characters with its
    // sign.
    EXPECT_FALSE(inf.WriteInt("MIN", INT32_MIN));
    EXPECT_FALSE(inf.WriteInt("ZERO", 0));
    EXPECT_EQ(ItemsOf(inf),
              (std::vector<Item>{{0, "A", "1"}, {1, "MIN", "-2147483648"}, {1, "ZERO", "0"}}));
    EXPECT_EQ(inf.LastMessage[0], '\0') << "adding is a success";
}

// A store whose 128 items are all in use.
void Fill(COrunInf& inf) {
    // Item i gets the key "K" followed by i and the value i, so a test can find K5 at Items[5].
    for (int i = 0; i < 128; ++i) {
        ASSERT_EQ(inf.ParseLine(("K" + std::to_string(i) + "=" + std::to_string(i)).c_str()), 0);
    }
}

TEST(COrunInfLimits, ParseLineRejectsWhatDoesNotFit) {
    COrunInf inf;
    // 255 bytes is the most a key, a value or a section name can hold; the pieces below go over it
    // by one byte each.
    const std::string k255(255, 'k');
    EXPECT_EQ(inf.ParseLine((k255 + "=" + std::string(255, 'v')).c_str()), 0);
    EXPECT_EQ(inf.ParseLine(("[" + std::string(255, 'n') + "]").c_str()), 0);
    EXPECT_EQ(std::strlen(inf.Items[0].Key), 255u);
    EXPECT_EQ(std::strlen(inf.Items[0].Value), 255u);
    EXPECT_EQ(std::strlen(inf.SectionNames[1]), 255u);

    EXPECT_EQ(inf.ParseLine((k255 + "k=1").c_str()), -1);
    EXPECT_EQ(inf.ParseLine(("K=" + std::string(256, 'v')).c_str()), -1);
    EXPECT_EQ(inf.ParseLine(("[" + std::string(256, 'n') + "]").c_str()), -1);
    // The rejected pieces must leave no trace: the counts still show the one item and the one
    // header taken above, and the overlong header has not changed the current section.
    EXPECT_EQ(inf.ItemCount, 1);
    EXPECT_EQ(inf.SectionCount, 2);
    EXPECT_EQ(inf.CurrentSection, 1);
}

TEST(COrunInfLimits, FullTablesRejectOnlyNewEntries) {
    COrunInf inf;
    Fill(inf);
    EXPECT_EQ(inf.ParseLine("ONE=MORE\n"), -1);
    EXPECT_EQ(inf.ItemCount, 128);
    // The loop starts at 1 because section 0 already fills one of the 128 places; 127 headers use
    // up the rest, and the next one is rejected.
    for (int i = 1; i < 128; ++i) ASSERT_EQ(inf.ParseLine("[S]\n"), 0);
    EXPECT_EQ(inf.ParseLine("[S]\n"), -1);
    EXPECT_EQ(inf.SectionCount, 128);
    EXPECT_EQ(inf.CurrentSection, 127);
    // Comments and empty lines need no place in a table, so their results stay 0 and 1 even when
    // both tables are full.
    EXPECT_EQ(inf.ParseLine("; still a comment\n"), 0);
    EXPECT_EQ(inf.ParseLine("\n"), 1);
}

TEST(COrunInfLimits, WriteIntRefusesAndSaysWhy) {
    COrunInf inf;
    Fill(inf);
    const std::vector<Item> before = ItemsOf(inf);

    // Both reasons to refuse apply here, as the table is full and the key has 256 bytes; the
    // message shows that the length is reported first.
    EXPECT_FALSE(inf.WriteInt(std::string(256, 'k').c_str(), 1));
    EXPECT_EQ(Message(inf), "指定されたアイテムのデータ長が255文字を超えました。");

    EXPECT_FALSE(inf.WriteInt("NEW", 1));
    EXPECT_EQ(Message(inf),
              "アイテム[NEW]が追加できません。アイテム数が上限の128個に達しています。");

    // The message is emptied first, since the text of the previous refusal would otherwise satisfy
    // the check after the null key.
    inf.LastMessage[0] = '\0';
    EXPECT_FALSE(inf.WriteInt(nullptr, 1));
    EXPECT_NE(inf.LastMessage[0], '\0');

    // The comparison covers all three refusals at once: none of them may alter, move or add an
    // item.
    EXPECT_EQ(ItemsOf(inf), before);
    EXPECT_EQ(inf.ItemCount, 128);

    // A key the table already holds can still be rewritten.
    EXPECT_TRUE(inf.WriteInt("K5", 55));
    EXPECT_STREQ(inf.Items[5].Value, "55");
}

TEST(COrunInfLimits, WriteIntTakesAKeyOf255Bytes) {
    COrunInf inf;
    const std::string key(255, 'k');
    // WriteInt answers false for an added key as well as for a refused one; the item count and the
    // empty message below tell the two apart.
    EXPECT_FALSE(inf.WriteInt(key.c_str(), 3));
    EXPECT_EQ(inf.ItemCount, 1);
    EXPECT_EQ(inf.Items[0].Key, key);
    EXPECT_EQ(inf.LastMessage[0], '\0');
}

TEST(COrunInf, ReadIntWithNullKeyFails) {
    COrunInf inf;
    int32_t number = 8;
    // A null key fails like a missing one: the caller's value stays at 8 and a message is left.
    EXPECT_FALSE(inf.ReadInt(number, nullptr));
    EXPECT_EQ(number, 8);
    EXPECT_NE(inf.LastMessage[0], '\0');
}

}  // namespace
