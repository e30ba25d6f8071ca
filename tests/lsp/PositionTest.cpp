// Columns in UTF-8 bytes and UTF-16 code units, and the lines the protocol counts.
#include "lsp/Position.h"

#include <gtest/gtest.h>

namespace {

TEST(Position, ColumnsOfNonAsciiText) {
    // a, ü (2 bytes, 1 unit), € (3 bytes, 1 unit), 😀 (4 bytes, 2 units), b
    const std::string line = "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"
                             "b";
    const struct {
        std::size_t bytes, utf16;
    } cases[] = {{0, 0}, {1, 1}, {3, 2}, {6, 3}, {10, 5}, {11, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnOf(line, c.bytes, PositionEncoding::Utf16), c.utf16) << c.bytes;
        EXPECT_EQ(BytesOfColumn(line, c.utf16, PositionEncoding::Utf16), c.bytes) << c.utf16;
        EXPECT_EQ(ColumnOf(line, c.bytes, PositionEncoding::Utf8), c.bytes);
        EXPECT_EQ(BytesOfColumn(line, c.bytes, PositionEncoding::Utf8), c.bytes);
    }
    // Past the end of the line is its end.
    EXPECT_EQ(BytesOfColumn(line, 99, PositionEncoding::Utf16), line.size());
}

// A byte that starts no well-formed sequence is one unit, as the replacement character a client
// shows for it, and never swallows the bytes after it.
TEST(Position, AByteThatStartsNoCharacterIsOneUnit) {
    const struct {
        const char* name;
        std::string line;
        std::size_t bytes, utf16;
    } cases[] = {
        {"a lead byte before ASCII",
         "\xF0"
         "abc",
         4, 4},
        {"a stray continuation byte",
         "a\x80"
         "b",
         3, 3},
        {"a surrogate",
         "\xED\xA0\x80"
         "x",
         4, 4},
        {"an overlong form", "\xC0\xAF\xC3\xBC", 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColumnOf(c.line, c.bytes, PositionEncoding::Utf16), c.utf16);
        EXPECT_EQ(BytesOfColumn(c.line, c.utf16, PositionEncoding::Utf16), c.bytes);
        EXPECT_EQ(BytesOfColumn(c.line, 1, PositionEncoding::Utf16), 1u) << "the byte alone";
    }
}

TEST(Position, LinesEndAtEveryBreakTheProtocolCounts) {
    const LineIndex index("a\r\nbb\ncc\rd");
    ASSERT_EQ(index.Count(), 4u);
    EXPECT_EQ(index.Line(0), "a");
    EXPECT_EQ(index.Line(1), "bb");
    EXPECT_EQ(index.Line(2), "cc");
    EXPECT_EQ(index.Line(3), "d");
    EXPECT_EQ(index.Offset({1, 1}, PositionEncoding::Utf16), 4u);
    EXPECT_EQ(index.Offset({0, 5}, PositionEncoding::Utf16), 1u); // clamped before CR LF
    EXPECT_EQ(index.Offset({9, 0}, PositionEncoding::Utf16), 10u);
    EXPECT_EQ(index.At(10, PositionEncoding::Utf16).line, 3u);
}

} // namespace
