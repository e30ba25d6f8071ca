#include <gtest/gtest.h>

#include "format/FormatState.h"
#include "format/LineWalk.h"
#include "format/TestText.h"
#include "tests/format/FormatTestSupport.h"

namespace {

struct TextCase {
    std::string_view line;
    std::string_view expected;
};

TEST(TrimComment, CutsBeforeTheApostropheOutsideStrings) {
    const TextCase cases[] = {
        {"x = \"a'b\" ' c", "x = \"a'b\""},
        {"' only", ""},
        {"x = 1   ", "x = 1   "},             // no comment: trailing spaces stay
        {"x = 1\t' c", "x = 1\t"},            // only spaces are trimmed before the apostrophe
        {"print \"it's", "print \"it's"},     // unterminated literal: no comment after it
        {"s = \"\"\"\" ' q", "s = \"\"\"\""}, // doubled quotes flip twice
        {"rem if x then", "rem if x then"},   // REM is not a comment
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, TrimComment(c.line)) << c.line;
}

TEST(NormalizeLine, BuildsTheTestText) {
    const TextCase cases[] = {
        {"   end sub   ' done", "end sub "},
        {"function=1", "function = 1 "},
        {"x = a + _", "x = a + _ "},
        {"label1:", "label1 : "},
        {"else:x=2", "else : x = 2 "},
        {"' only a comment", " "},
        {"", " "},
        {"print \"it's\" ' note", "print \"it's\" "},
        {"if(a=b)then x=1", "if ( a = b)then x = 1 "},
        {"rem if x then", "rem if x then "},
        {"\t a \t\t b\t", "a b "},
        {"((", "( ( "},
        {":", ": "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, NormalizeLine(c.line)) << c.line;
}

TEST(NormalizeLine, ContinuationMarker) {
    EXPECT_TRUE(IsContinued(NormalizeLine("x = a + _")));
    EXPECT_TRUE(IsContinued(NormalizeLine("if a and _ ' why")));
    EXPECT_FALSE(IsContinued(NormalizeLine("_")));
    EXPECT_FALSE(IsContinued(NormalizeLine("x = a_")));
}

// The byte that ends a word ends it at every word length (a copy of words in blocks of bytes
// must keep this wherever the byte falls against a block's edge), and upper case is lowered in
// every position.
TEST(NormalizeLine, AWordEndsAtItsByteWhereverItFalls) {
    struct EndCase {
        std::string_view after;    // what follows the word, before a last word "Q"
        std::string_view expected; // what follows the lower-cased word in the test text
        bool comment;
    };
    const EndCase ends[] = {
        {"'X", " ", true},       {"(X", " ( xq ", false}, {"=X", " = xq ", false},
        {":X", " : xq ", false}, {" X", " xq ", false},   {"  X", " xq ", false},
        {"\tX", " xq ", false},  {"\"X", "\"xq ", false}, {"", "q ", false},
    };
    TestTextBuffer buffer;
    for (std::size_t length = 1; length <= 40; ++length) {
        const std::string word(length, 'W');
        const std::string lower(length, 'w');
        for (const EndCase& c : ends) {
            const std::string line = word + std::string(c.after) + "Q";
            const std::string expected = lower + std::string(c.expected);
            std::size_t comment = 0;
            EXPECT_EQ(expected, buffer.Build(line, true, &comment)) << line;
            EXPECT_EQ(c.comment ? length : std::string_view::npos, comment) << line;
        }
    }
}

std::string EndTextAfterFirstLine(std::string_view text) {
    FormatState state;
    state.endText.Build("stale", false);
    const SourceLines lines(text, false);
    FindEndOfStatement(state, lines.At(0), lines);
    return std::string(state.endText.View());
}

TEST(FindEndOfStatement, FollowsTheContinuationChain) {
    EXPECT_EQ("b then c ", EndTextAfterFirstLine(Join(
                               {"if a _", "and x _", "or y _", "and z _", "b then c", "more"})));
    // a blank line ends the look-ahead
    EXPECT_EQ(" ", EndTextAfterFirstLine(Join({"if a _", "", "b then c"})));
    // every following line continued: the last line's text
    EXPECT_EQ("z _ ", EndTextAfterFirstLine(Join({"if a _", "y _", "z _"})));
    // no following line
    EXPECT_EQ("", EndTextAfterFirstLine("if a _"));
    // the look-ahead lower-cases what it reads
    EXPECT_EQ("b then ", EndTextAfterFirstLine(Join({"IF a _", "B THEN"})));
}

} // namespace

namespace {

// Lines longer than the sweep's chunk: the result must not depend on where the chunks meet.
TEST(NormalizeLine, LongLinesAcrossChunks) {
    std::string expected;
    for (int k = 0; k < 10000; ++k) expected += "( ";
    EXPECT_EQ(expected, NormalizeLine(std::string(10000, '(')));

    const std::string words = std::string(5000, 'a') + "   " + std::string(5000, 'b');
    EXPECT_EQ(std::string(5000, 'a') + " " + std::string(5000, 'b') + " ",
              NormalizeLine(words + " ' comment \"(((("));
    EXPECT_EQ(words, TrimComment(words + "   ' c"));
}

} // namespace
