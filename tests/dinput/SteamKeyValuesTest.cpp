// Steam's KeyValues readers on the texts Steam writes and on the ones a
// player's home may hold instead: every leaf before the first fault is
// reported, and nothing after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dinput/SteamKeyValues.h"
#include "tests/dinput/BinaryKeyValues.h"

namespace {

// A leaf as "key/key/key=value".
std::string Joined(KeyPath path, std::string_view value) {
    std::string out;
    for (std::string_view key : path) {
        if (!out.empty()) out += '/';
        out += key;
    }
    return out + "=" + std::string(value);
}

// `count` nested blocks "k" around one leaf "leaf" "x".
std::string Nested(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "\"k\" {\n";
    text += "\"leaf\" \"x\"\n";
    for (std::size_t i = 0; i < count; ++i) text += "}\n";
    return text;
}

std::string NestedLeaf(std::size_t count) {
    std::string leaf;
    for (std::size_t i = 0; i < count; ++i) leaf += "k/";
    return leaf + "leaf=x";
}

// --- the text form --------------------------------------------------------------

struct TextCase {
    const char* name;
    std::string text;
    bool whole;                       // what the read returns
    std::vector<std::string> leaves;  // as Joined
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextKeyValuesTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextKeyValuesTest, ReportsTheLeavesBeforeAnyFault) {
    const TextCase& c = GetParam();
    std::vector<std::string> leaves;
    const bool whole = ReadTextKeyValues(c.text, [&leaves](KeyPath path, std::string_view value) {
        leaves.push_back(Joined(path, value));
        return true;
    });
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(leaves, c.leaves);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextKeyValuesTest,
    ::testing::Values(
        TextCase{"Empty", "", true, {}},
        TextCase{"LibraryFoldersNewLayout",
                 "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/p/.local/share/"
                 "Steam\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"1\"\n\t\t}\n\t}\n\t\"1\"\n\t"
                 "{\n\t\t\"path\"\t\t\"/mnt/games\"\n\t}\n}\n",
                 true,
                 {"libraryfolders/0/path=/home/p/.local/share/Steam",
                  "libraryfolders/0/apps/228980=1", "libraryfolders/1/path=/mnt/games"}},
        TextCase{"BareTokensAndCrLf",
                 "AppState\r\n{\r\n appid 123\r\n installdir Sorvane\r\n}\r\n",
                 true,
                 {"AppState/appid=123", "AppState/installdir=Sorvane"}},
        TextCase{"BlockRightAfterKey", "\"a\"{\"b\"\"c\"}", true, {"a/b=c"}},
        TextCase{"EscapesUndone",
                 R"("k" { "path" "C:\\Games\\Sorvane" "json" "{\"a\":1}" "lines" "x\ny\tz" })",
                 true,
                 {"k/path=C:\\Games\\Sorvane", "k/json={\"a\":1}", "k/lines=x\ny\tz"}},
        TextCase{"CommentsSkipped",
                 "// written by Steam\n\"k\" // the root\n{\n\"a\" \"1\" // a value\n// \"b\" "
                 "\"2\"\n}\n// last line without newline",
                 true,
                 {"k/a=1"}},
        TextCase{
            "SlashInsideQuotesIsNoComment", "\"url\" \"http://x//y\"", true, {"url=http://x//y"}},
        TextCase{"ConditionsSkipped",
                 "\"k\" {\n\"a\" \"1\" [$WIN32]\n\"b\" \"2\" [!$X360]\n\"c\" [$LINUX] { \"d\" "
                 "\"3\" }\n}",
                 true,
                 {"k/a=1", "k/b=2", "k/c/d=3"}},
        TextCase{
            "UnclosedCondition", "\"k\" { \"a\" \"1\" [$WIN32 \"b\" \"2\" }", false, {"k/a=1"}},
        TextCase{"BlockLeftOpen",
                 "\"k\" { \"a\" \"1\" \"b\" { \"c\" \"2\" }",
                 false,
                 {"k/a=1", "k/b/c=2"}},
        TextCase{"CloseWithoutOpen", "\"a\" \"1\" } \"b\" \"2\"", false, {"a=1"}},
        TextCase{"KeyWithoutValue", "\"k\" { \"a\" }", false, {}},
        TextCase{"KeyAtTheEnd", "\"a\" \"1\" \"b\"", false, {"a=1"}},
        TextCase{"OpenAsKey", "\"a\" \"1\" { \"b\" \"2\" }", false, {"a=1"}},
        TextCase{"UnterminatedQuote", "\"k\" { \"a\" \"1\" \"b\" \"2 }", false, {"k/a=1"}},
        TextCase{"BackslashBeforeTheEnd", "\"a\" \"1\" \"b\" \"2\\", false, {"a=1"}},
        TextCase{
            "EscapedQuoteDoesNotEndTheString", "\"a\" \"say \\\"hi\\\"\"", true, {"a=say \"hi\""}},
        TextCase{
            "DeepestAllowed", Nested(kMaxKeyValuesDepth), true, {NestedLeaf(kMaxKeyValuesDepth)}},
        TextCase{"TooDeep", Nested(kMaxKeyValuesDepth + 1), false, {}},
        TextCase{"NulInABareToken", std::string("\"a\" \"1\" ab\0cd \"2\"", 17), false, {"a=1"}},
        TextCase{"Binary", std::string("\0\x01\x02{\xff\"", 6), false, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TextKeyValues, LeafStopsTheRead) {
    std::vector<std::string> leaves;
    // The text after the stop is malformed: it is never looked at.
    const bool whole = ReadTextKeyValues("\"k\" { \"a\" \"1\" \"b\" \"2\" \"c\" \"3\" } }}}",
                                         [&leaves](KeyPath path, std::string_view value) {
                                             leaves.push_back(Joined(path, value));
                                             return value != "2";
                                         });
    EXPECT_TRUE(whole);
    EXPECT_EQ(leaves, (std::vector<std::string>{"k/a=1", "k/b=2"}));
}

// --- key paths ------------------------------------------------------------------

struct PathCase {
    const char* name;
    std::vector<std::string_view> path;
    std::vector<std::string_view> want;
    bool is;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class KeyPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(KeyPathTest, ComparesKeysWithoutCase) {
    const PathCase& c = GetParam();
    // KeyPathIs takes its keys as written in the caller's code: a list.
    const std::vector<std::string_view>& w = c.want;
    ASSERT_LE(w.size(), 4u);
    const bool is = w.empty()       ? KeyPathIs(c.path, {})
                    : w.size() == 1 ? KeyPathIs(c.path, {w[0]})
                    : w.size() == 2 ? KeyPathIs(c.path, {w[0], w[1]})
                    : w.size() == 3 ? KeyPathIs(c.path, {w[0], w[1], w[2]})
                                    : KeyPathIs(c.path, {w[0], w[1], w[2], w[3]});
    EXPECT_EQ(is, c.is);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, KeyPathTest,
    ::testing::Values(
        PathCase{"Same", {"AppState", "installdir"}, {"AppState", "installdir"}, true},
        PathCase{"OtherCase", {"appstate", "InstallDir"}, {"AppState", "installdir"}, true},
        PathCase{"Star", {"Store", "apps", "228980", "x"}, {"store", "Apps", "*", "X"}, true},
        PathCase{"StarNeedsAKey", {"Store", "apps"}, {"Store", "apps", "*"}, false},
        PathCase{"Longer", {"a", "b", "c"}, {"a", "b"}, false},
        PathCase{"Shorter", {"a"}, {"a", "b"}, false},
        PathCase{"OtherKey", {"a", "bc"}, {"a", "bd"}, false},
        PathCase{"NonLettersKeepCase", {"a[", "1"}, {"a{", "1"}, false},
        PathCase{"StarOnlyAsAWholeKey", {"ab"}, {"a*"}, false},
        PathCase{"EmptyPaths", {}, {}, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- the binary form ------------------------------------------------------------

// A leaf of the binary form as "key/key=value" (a number in decimal).
std::string JoinedBinary(KeyPath path, const BinaryLeaf& value) {
    return Joined(path, value.is_number ? std::to_string(value.number) : std::string(value.text));
}

std::vector<std::string> BinaryLeaves(const std::string& bytes, bool& whole) {
    std::vector<std::string> leaves;
    whole = ReadBinaryKeyValues(bytes, [&leaves](KeyPath path, const BinaryLeaf& value) {
        leaves.push_back(JoinedBinary(path, value));
        return true;
    });
    return leaves;
}

// Two shortcuts as Steam writes them, with the field types it uses.
std::string TwoShortcuts() {
    return BinMap("shortcuts") + BinMap("0") + BinInt32("appid", 0xC0FFEE01u) +
           BinString("AppName", "Sorvane") + BinString("Exe", "\"/games/Sorvane/game.exe\"") +
           BinString("StartDir", "\"/games/Sorvane/\"") + BinInt32("IsHidden", 0) +
           BinUint64("LastPlayTime", 0x0102030405060708ull) + BinMap("tags") +
           BinString("0", "favorite") + BinEnd() + BinEnd() + BinMap("1") + BinInt32("appid", 7) +
           BinString("AppName", "Other") + BinEnd() + BinEnd() + BinEnd();
}

const std::vector<std::string> kTwoShortcutsLeaves = {
    "shortcuts/0/appid=3237998081",
    "shortcuts/0/AppName=Sorvane",
    "shortcuts/0/Exe=\"/games/Sorvane/game.exe\"",
    "shortcuts/0/StartDir=\"/games/Sorvane/\"",
    "shortcuts/0/IsHidden=0",
    "shortcuts/0/tags/0=favorite",
    "shortcuts/1/appid=7",
    "shortcuts/1/AppName=Other",
};

TEST(BinaryKeyValues, ReadsAShortcutsFile) {
    bool whole = false;
    EXPECT_EQ(BinaryLeaves(TwoShortcuts(), whole), kTwoShortcutsLeaves);
    EXPECT_TRUE(whole);
}

TEST(BinaryKeyValues, ReadsInt32LittleEndian) {
    // Written byte by byte, so that the helpers' own order is not what is tested.
    const std::string bytes = std::string("\x02n\0\x01\x02\x03\x80\x08", 8);
    bool whole = false;
    EXPECT_EQ(BinaryLeaves(bytes, whole), (std::vector<std::string>{"n=2147680769"}));
    EXPECT_TRUE(whole);
    EXPECT_EQ(BinInt32("n", 0x80030201u) + BinEnd(), bytes);
}

TEST(BinaryKeyValues, SkipsTheValuesItDoesNotReport) {
    const std::string wide = std::string("\x05w\0a\0b\0\0\0", 9);
    const std::string bytes = BinMap("m") +
                              std::string(
                                  "\x03"
                                  "f\0\x01\x02\x03\x04",
                                  7) +
                              std::string("\x04p\0\x01\x02\x03\x04", 7) + wide +
                              std::string(
                                  "\x06"
                                  "c\0\x01\x02\x03\x04",
                                  7) +
                              std::string("\x0Ai\0\x01\x02\x03\x04\x05\x06\x07\x08", 11) +
                              BinUint64("u", 1) + BinString("s", "after") + BinEnd() + BinEnd();
    bool whole = false;
    EXPECT_EQ(BinaryLeaves(bytes, whole), (std::vector<std::string>{"m/s=after"}));
    EXPECT_TRUE(whole);
}

struct BinaryCase {
    const char* name;
    std::string bytes;
    std::size_t leaves;  // how many of kTwoShortcutsLeaves come first
};
void PrintTo(const BinaryCase& c, std::ostream* os) { *os << c.name; }

class BrokenBinaryTest : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(BrokenBinaryTest, ReportsTheLeavesBeforeTheFault) {
    const BinaryCase& c = GetParam();
    bool whole = true;
    const std::vector<std::string> leaves = BinaryLeaves(c.bytes, whole);
    EXPECT_FALSE(whole);
    EXPECT_EQ(leaves, std::vector<std::string>(
                          kTwoShortcutsLeaves.begin(),
                          kTwoShortcutsLeaves.begin() + static_cast<std::ptrdiff_t>(c.leaves)));
}

// TwoShortcuts cut off right before its text `at`, or `extra` bytes after it.
std::string CutBefore(const std::string& at, std::size_t extra = 0) {
    const std::string bytes = TwoShortcuts();
    return bytes.substr(0, bytes.find(at) + extra);
}

// TwoShortcuts with the type byte of its field `key` made `type`.
std::string WithType(const std::string& key, char type) {
    std::string bytes = TwoShortcuts();
    bytes[bytes.find(key) - 1] = type;
    return bytes;
}

std::string DeepMaps(std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += BinMap("m");
    bytes += BinString("s", "x");
    for (std::size_t i = 0; i <= count; ++i) bytes += BinEnd();
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Broken, BrokenBinaryTest,
    ::testing::Values(BinaryCase{"Empty", "", 0},
                      BinaryCase{"WithoutTheFinalEnd",
                                 TwoShortcuts().substr(0, TwoShortcuts().size() - 1), 8},
                      BinaryCase{"CutInAKey", CutBefore("AppName", 3), 1},
                      BinaryCase{"CutInAString", CutBefore("/games/Sorvane/game", 5), 2},
                      BinaryCase{"CutInAnInt32", CutBefore("IsHidden", 9 + 2), 4},
                      BinaryCase{"CutInAUint64", CutBefore("LastPlayTime", 13 + 7), 5},
                      BinaryCase{"UnknownType", WithType("StartDir", '\x09'), 3},
                      BinaryCase{"TypeAboveTheKnownOnes", WithType("AppName", '\x7f'), 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(BinaryKeyValues, NestsAtMostTheLimit) {
    std::string deepest;
    for (std::size_t i = 0; i < kMaxKeyValuesDepth; ++i) deepest += "m/";
    bool whole = false;
    EXPECT_EQ(BinaryLeaves(DeepMaps(kMaxKeyValuesDepth), whole),
              std::vector<std::string>{deepest + "s=x"});
    EXPECT_TRUE(whole);
    EXPECT_EQ(BinaryLeaves(DeepMaps(kMaxKeyValuesDepth + 1), whole), std::vector<std::string>{});
    EXPECT_FALSE(whole);
}

TEST(BinaryKeyValues, LeafStopsTheRead) {
    std::vector<std::string> leaves;
    // Cut off after the stop: the fault is never reached.
    const bool whole =
        ReadBinaryKeyValues(CutBefore("Other"), [&leaves](KeyPath path, const BinaryLeaf& value) {
            leaves.push_back(JoinedBinary(path, value));
            return !KeyPathIs(path, {"shortcuts", "*", "StartDir"});
        });
    EXPECT_TRUE(whole);
    EXPECT_EQ(leaves, std::vector<std::string>(kTwoShortcutsLeaves.begin(),
                                               kTwoShortcutsLeaves.begin() + 4));
}

}  // namespace
