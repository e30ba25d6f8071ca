// A long line's test text keeps its ends and a summary of its middle: every rule decides on it
// as on the whole test text.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "format/FormatState.h"
#include "format/IndentRules.h"
#include "format/TestText.h"

namespace {

// Pieces of statements: the words the rules test at the start, at the end and anywhere, label
// bytes, blanks, quotes, comments and the bytes the test text spaces out, in both letter cases.
const std::vector<std::string> kStarts = {
    "IF ",     "if x = 1 ", "DO ",          "FOR i = 1 TO 9 ",
    "WHILE ",  "SUB Main",  "macro ",       "Property ",
    "end sub", "TYPE t",    "label1",       "select case x",
    "ELSE ",   "case ",     "class method", "interface i",
    "Method ", "abc",       "x = 1 _",      "  '",
    "",        "\"str\" ",  "loop",         "#IF ",
};
// No colon: the statements that start in the dropped middle of a condensed line are not read
// (those of its kept ends are, which the colon chains of kEnds test).
const std::vector<std::string> kMiddle = {
    "THEN ", "then", "Goto ", "NEXT ", "Else ", "LOOP WHILE ", "loop until ", "loop ",
    "=",     "a",    "bc9",   "_",     "_",     " ",           "\t",          "\"",
    "'",     "(",    ".",     "end ",  "x",     "12",          "  ",          "wend ",
};
const std::vector<std::string> kEnds = {
    "",
    " THEN",
    " then x",
    " _",
    ":",
    " LOOP",
    " exit loop",
    ": NEXT",
    " : IF x THEN",
    ": FOR i = 1 TO 2",
    ": END SUB",
    ": ELSE",
    " end type",
    " end sub ",
    " next i",
    " GOTO 10",
    " = 1",
    " else",
    " loop until x",
    " wend",
    " end try",
    "' note",
    "abc:",
    " a:",
    "::",
    "end property",
};

std::string RandomLine(std::mt19937& random, std::size_t middleBytes, bool labelOnly) {
    auto pick = [&](const std::vector<std::string>& from) -> const std::string& {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    if (labelOnly) {
        // One label word, as long as the others: label bytes, then the colon.
        std::string line;
        const std::string bytes = "abz09_";
        while (line.size() < middleBytes)
            line += bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random)];
        // Half of them broken by one byte no label holds, somewhere in the middle.
        if (random() % 2 == 0) line[line.size() / 2 + random() % 64] = random() % 2 ? '.' : ' ';
        return line + ":";
    }
    std::string line = pick(kStarts);
    // Mostly filler, with the words here and there, so that some middles hold none of them.
    const bool words = random() % 2 == 0;
    while (line.size() < middleBytes) line += words && random() % 8 == 0 ? pick(kMiddle) : "ab ";
    return line + pick(kEnds);
}

struct Decision {
    std::size_t indent;
    int level;
    bool procStart, inDeclBlock, inClass, interfaceDecl, continued;
    int rule;
    bool operator==(const Decision&) const = default;
};

// The rules over the lines of text, each line decided with state.
std::vector<Decision> Decide(const std::string& text, FormatState state) {
    const SourceLines lines(text, true);
    std::vector<Decision> decisions;
    for (std::size_t pos = 0;;) {
        const LineSpan span = lines.At(pos);
        const std::string_view line = lines.Text(span);
        if (!line.empty()) {
            const std::size_t indent =
                ApplyIndentRules(state, state.testText.Build(line, true), span, lines);
            state.continued = IsContinued(state.testText.View());
            decisions.push_back({indent, state.level, state.procStart, state.inDeclBlock,
                                 state.inClass, state.interfaceDecl, state.continued, state.rule});
        }
        if (!SourceLines::HasNext(span)) break;
        pos = span.next;
    }
    return decisions;
}

TEST(CondensedTestText, NoRuleTellsItFromTheWholeTestText) {
    constexpr std::size_t kSmallest = 4 * TestTextBuffer::kCondensedEnd;
    FormatState condensed;
    condensed.testText = TestTextBuffer(kSmallest);
    condensed.endText = TestTextBuffer(kSmallest);
    FormatState whole;
    whole.testText = TestTextBuffer(std::numeric_limits<std::size_t>::max());
    whole.endText = TestTextBuffer(std::numeric_limits<std::size_t>::max());

    std::mt19937 random(25);
    std::size_t shortened = 0;
    for (int round = 0; round < 3000; ++round) {
        // A few lines, so that continued statements look ahead to long end texts too.
        // Inside a block, where a label line's place tells.
        std::string text = round % 2 ? "SUB x\n" : "";
        for (int n = 1 + round % 3; n > 0; --n) {
            const std::size_t middle =
                std::uniform_int_distribution<std::size_t>(kSmallest - 80, 6 * kSmallest)(random);
            text += RandomLine(random, middle, round % 10 >= 8) + "\n";
        }
        SCOPED_TRACE(text);
        ASSERT_EQ(Decide(text, condensed), Decide(text, whole));
        TestTextBuffer small(kSmallest);
        TestTextBuffer all(std::numeric_limits<std::size_t>::max());
        const std::string_view first = std::string_view(text).substr(round % 2 ? 6 : 0);
        const std::string_view line = first.substr(0, first.find('\n'));
        if (small.Build(line, true).size() < all.Build(line, true).size()) ++shortened;
    }
    // Most lines are long enough to be condensed; the others check the way to it.
    EXPECT_GT(shortened, 2000u);
}

TEST(CondensedTestText, KeepsTheEndsAndSummarisesTheMiddle) {
    TestTextBuffer buffer(4 * TestTextBuffer::kCondensedEnd);
    const std::string head(70, 'a');
    const std::string middle = std::string(200, 'b') + " THEN " + std::string(200, 'c');
    const std::string tail(70, 'd');
    const std::string_view text = buffer.Build(head + middle + tail + " GOTO 9", true);
    EXPECT_EQ(text, std::string(64, 'a') + "_then _._" + std::string(57, 'd') + " goto 9 ");
}

} // namespace
