// Columns in UTF-8 bytes and UTF-16 code units, and the lines the protocol counts.
#include "lsp/Position.h"
#include "lsp/Mapper.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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

// Engine lines end at LF only; the mapper places them, and offsets, on the client's lines.
TEST(Mapper, PlacesEngineLinesOnTheClientsLines) {
    // Client lines: 0 "\xC3\xBC", 1 "b", 2 "c", 3 "d", 4 "". Engine lines: 0 "\xC3\xBC\rb", 1
    // "c\rd", 2 "".
    const std::string text = "\xC3\xBC\rb\r\nc\rd\n";
    for (const auto encoding : {PositionEncoding::Utf8, PositionEncoding::Utf16}) {
        const Mapper mapper(text, encoding);
        const std::size_t u = encoding == PositionEncoding::Utf8 ? 2 : 1; // the width of \xC3\xBC
        EXPECT_EQ(mapper.Lines().Count(), 5u);
        ASSERT_EQ(mapper.EngineLineCount(), 3u);
        const struct {
            std::size_t line, column;
            Position at;
        } cases[] = {
            {0, 0, {0, 0}}, {0, 2, {0, u}}, {0, 3, {1, 0}}, {0, 4, {1, 1}}, {0, 99, {1, 1}},
            {1, 0, {2, 0}}, {1, 2, {3, 0}}, {2, 0, {4, 0}}, {9, 0, {4, 0}},
        };
        for (const auto& c : cases) {
            const Position at = mapper.EngineAt(c.line, c.column);
            EXPECT_EQ(at.line, c.at.line) << c.line << ':' << c.column;
            EXPECT_EQ(at.character, c.at.character) << c.line << ':' << c.column;
        }
        EXPECT_EQ(mapper.EngineEnd(0).line, 1u);
        EXPECT_EQ(mapper.EngineLineOf(mapper.OffsetOf({1, 0})), 0u);
        EXPECT_EQ(mapper.EngineLineOf(mapper.OffsetOf({3, 1})), 1u);
        EXPECT_EQ(mapper.EngineLineOf(text.size()), 2u);
        const ByteRange bytes = mapper.OffsetsOf({{0, u}, {2, 1}});
        EXPECT_EQ(bytes.begin, 2u);
        EXPECT_EQ(bytes.end, 7u);
    }
    // Without a lone CR both count the same lines.
    const Mapper same("a\r\nb\n", PositionEncoding::Utf16);
    EXPECT_EQ(same.EngineLineCount(), 3u);
    EXPECT_EQ(same.EngineEnd(0).character, 1u);
    EXPECT_EQ(same.EngineAt(1, 5).character, 1u);
    EXPECT_EQ(same.EngineLineOf(3), 1u);
}

} // namespace

namespace {

// A change finds its offsets by reading only the lines up to them: the same offsets the index of
// the whole text gives, for every position on, inside and past every line.
TEST(Position, OffsetsFoundWithoutAnIndexAreTheIndexs) {
    const char* texts[] = {"",
                           "a",
                           "a\n",
                           "a\r\nb\r\n",
                           "a\rb\rc",
                           "a\r",
                           "\r\n\r\n\r",
                           "\n\n",
                           "x\xC3\xBC\xF0\x9F\x98\x80y\r\nz",
                           "ab\r\rcd\n\r\n"};
    for (const std::string text : texts) {
        const LineIndex index(text);
        for (const auto encoding : {PositionEncoding::Utf8, PositionEncoding::Utf16})
            for (std::size_t line = 0; line < index.Count() + 2; ++line)
                for (std::size_t character = 0; character < 12; ++character) {
                    const Position at{line, character};
                    EXPECT_EQ(OffsetOfPosition(text, at, encoding), index.Offset(at, encoding))
                        << text << " " << line << ":" << character;
                }
    }
}

} // namespace

namespace {

// An index kept through changes is the index of the changed text, whatever the change breaks
// or makes: a CR LF split or joined, a lone CR made one with an LF after it, bytes at either end;
// and the index of a text is where its lines start.
TEST(Position, IndexKeptThroughChangesIsTheIndexOfTheText) {
    const char* const pieces[] = {"a", "\n", "\r", "\r\n", "bc", "\xC3\xBC", "", "0123456789"};
    std::mt19937 random(26);
    const auto piece = [&] { return std::string(pieces[random() % std::size(pieces)]); };
    for (int run = 0; run < 200; ++run) {
        std::string text;
        for (int k = random() % 12; k > 0; --k) text += piece();
        LineIndex index(text);
        for (int change = 0; change < 30; ++change) {
            const std::size_t begin = random() % (text.size() + 1);
            const std::size_t end = std::min(text.size(), begin + random() % 4);
            std::string inserted;
            for (int k = random() % 3; k > 0; --k) inserted += piece();
            const std::string before = text;
            text.replace(begin, end - begin, inserted);
            index.Update(text, begin, end - begin, inserted.size());
            const LineIndex fresh(text);
            std::vector<std::size_t> starts{0};
            for (std::size_t k = 0; k < text.size(); ++k)
                if (text[k] == '\n' ||
                    (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n')))
                    starts.push_back(k + 1);
            ASSERT_EQ(fresh.Starts(), starts) << ::testing::PrintToString(text);
            ASSERT_EQ(index.Starts(), fresh.Starts())
                << "[" << begin << ", " << end << ") of " << ::testing::PrintToString(before)
                << " became " << ::testing::PrintToString(inserted);
            EXPECT_TRUE(index.HasLoneCr() || !fresh.HasLoneCr());
        }
    }
}

} // namespace
