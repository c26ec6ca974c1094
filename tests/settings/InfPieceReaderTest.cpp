// Splitting file bytes into pieces by the text-mode rules: carriage returns,
// the 0x1A end mark, the 254-byte limit, chunk boundaries and read errors.
#include "settings/InfPieceReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace sorvane::settings {
namespace {

using namespace std::string_literals;

// Hands out the given chunks one per read, then the end or an error.
class ScriptedSource final : public InfPieceReader::Source {
public:
    ScriptedSource(std::vector<std::string> chunks, bool fail_at_end)
        : chunks_(std::move(chunks)), fail_at_end_(fail_at_end) {}

    // Gives -1 for an error, 0 for the end and otherwise a byte count. Once the chunks are used up
    // next_ no longer moves, so the same answer comes again on each call. A scripted chunk must
    // not be empty, which would look like the end, and must fit into the reader's buffer.
    std::ptrdiff_t Read(std::span<char> buffer) override {
        if (next_ == chunks_.size()) return fail_at_end_ ? -1 : 0;
        const std::string& chunk = chunks_[next_++];
        std::size_t n = std::min(chunk.size(), buffer.size());
        std::memcpy(buffer.data(), chunk.data(), n);
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::vector<std::string> chunks_;
    std::size_t next_ = 0;
    bool fail_at_end_;
};

struct Case {
    const char* name;
    std::vector<std::string> chunks;
    bool fail_at_end;
    // What Next must yield before the status in last; line feeds are part of a piece, carriage
    // returns are not.
    std::vector<std::string> pieces;
    InfPieceReader::Status last;
};

class PieceSplitting : public ::testing::TestWithParam<Case> {};

TEST_P(PieceSplitting, YieldsThePieces) {
    const Case& c = GetParam();
    ScriptedSource source(c.chunks, c.fail_at_end);
    InfPieceReader reader(source);
    std::vector<std::string> pieces;
    InfPieceReader::Status status;
    while ((status = reader.Next()) == InfPieceReader::Status::kPiece) {
        // A piece is also a C string: a NUL follows its last byte.
        ASSERT_EQ(reader.Piece()[reader.PieceLength()], '\0');
        // Copied by length, because a piece may hold NUL bytes of its own and would be cut at the
        // first one.
        pieces.emplace_back(reader.Piece(), reader.PieceLength());
    }
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(status, c.last);
    // The end, or the error, is sticky.
    EXPECT_EQ(reader.Next(), c.last);
}

// The longest piece there is. The limit counts the line feed, so after these 254 bytes it no
// longer fits and becomes a piece by itself.
const std::string k254(254, 'x');
constexpr auto kEnd = InfPieceReader::Status::kEnd;
constexpr auto kError = InfPieceReader::Status::kError;

// A line of 300 bytes gives 254 and then 46 with the line feed. Dropped carriage returns take no
// room: 253 bytes, two of them and a "y" still make one piece of 254. The literal with \x1A is
// split in two because the C after it would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    InfPieceReader, PieceSplitting,
    ::testing::Values(
        Case{"EmptySource", {}, false, {}, kEnd},
        Case{"LineFeedEndsPiece", {"A=1\nB=2\n"}, false, {"A=1\n", "B=2\n"}, kEnd},
        Case{"LastLineWithoutLineFeed", {"A=1\nB"}, false, {"A=1\n", "B"}, kEnd},
        Case{"CarriageReturnsDroppedAnywhere",
             {"\rA\r=1\r\n\r\nB\r"},
             false,
             {"A=1\n", "\n", "B"},
             kEnd},
        Case{"CtrlZEndsTheFile",
             {"A=1\nB\x1A"
              "C=3\n"},
             false,
             {"A=1\n", "B"},
             kEnd},
        Case{"CtrlZInALaterChunk", {"A=1\n", "\x1A", "B=2\n"}, false, {"A=1\n"}, kEnd},
        Case{"PieceOf254BytesThenItsLineFeed", {k254 + "\n"}, false, {k254, "\n"}, kEnd},
        Case{"LongLineSplit",
             {std::string(300, 'x') + "\n"},
             false,
             {k254, std::string(46, 'x') + "\n"},
             kEnd},
        Case{"CarriageReturnsNotCounted",
             {std::string(253, 'x') + "\r\ry\n"},
             false,
             {std::string(253, 'x') + "y", "\n"},
             kEnd},
        Case{"ChunkBoundariesInvisible", {"A=", "1\r", "\nB", "=2"}, false, {"A=1\n", "B=2"}, kEnd},
        Case{"NulBytesKept", {"A\0B=1\n"s}, false, {"A\0B=1\n"s}, kEnd},
        Case{"ErrorAfterWholeLines", {"A=1\n"}, true, {"A=1\n"}, kError},
        // The unfinished "B=2" could be the start of "B=25": it is not taken.
        Case{"ErrorDropsUnfinishedPiece", {"A=1\nB=2"}, true, {"A=1\n"}, kError},
        Case{"ErrorAtOnce", {}, true, {}, kError}),
    [](const ::testing::TestParamInfo<Case>& testInfo) {
        return std::string(testInfo.param.name);
    });

}  // namespace
}  // namespace sorvane::settings
