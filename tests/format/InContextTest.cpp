// A range formatted in context: each of its lines gets the indentation a whole-document Format
// gives it, and nothing outside it is part of the result.
#include <gtest/gtest.h>

#include <vector>

#include "format/InContext.h"
#include "format/Lines.h"
#include "tests/format/FormatTestSupport.h"

namespace {

// Lines first to last (from 1) of document, formatted in context.
std::string FormatLinesInContext(std::string_view document, std::size_t first, std::size_t last,
                                 const FormatOptions& options) {
    const auto spans = SplitLineSpans(document);
    return FormatRangeInContext(document, spans[first - 1].begin, spans[last - 1].end, options);
}

// Lines first to last (from 1) of text, joined with CR LF.
std::string LinesOf(std::string_view text, std::size_t first, std::size_t last) {
    const auto spans = SplitLineSpans(text);
    return std::string(
        text.substr(spans[first - 1].begin, spans[last - 1].end - spans[first - 1].begin));
}

struct Case {
    const char* what;
    std::vector<std::string_view> document;
    std::size_t first, last;
    std::string expected;
};

TEST(InContext, EachLineGetsTheIndentationOfAWholeDocumentFormat) {
    const Case cases[] = {
        {"inside a FUNCTION",
         {"FUNCTION f() AS LONG", "x=1", "y=2", "END FUNCTION"},
         2,
         3,
         Join({"   x=1", "   y=2"})},
        {"an END IF in the range keeps the CASE lines of the SELECT around it",
         {"SUB a", "SELECT CASE n", "CASE 1", "IF x THEN", "y=1", "END IF", "CASE 2", "z=1",
          "END SELECT", "END SUB"},
         5,
         8,
         Join({"            y=1", "         END IF", "      CASE 2", "         z=1"})},
        {"starting inside a continued statement",
         {"SUB a", "x = a + _", "b + _", "c", "END SUB"},
         3,
         4,
         Join({"      b + _", "      c"})},
        {"a continued IF opens its block by the end text of its statement",
         {"SUB a", "IF a AND _", "b THEN", "x=1", "END IF", "END SUB"},
         3,
         4,
         Join({"         b THEN", "      x=1"})},
        {"inside a TYPE, member names are not keywords",
         {"TYPE T", "next AS LONG", "END TYPE"},
         2,
         2,
         "   next AS LONG"},
        {"an interface declaration's methods open nothing",
         {"INTERFACE i", "METHOD a", "METHOD b", "END INTERFACE"},
         3,
         4,
         Join({"   METHOD b", "END INTERFACE"})},
        {"the first line", {"SUB a", "x=1", "END SUB"}, 1, 2, Join({"SUB a", "   x=1"})},
        {"the last line", {"SUB a", "x=1", "END SUB"}, 3, 3, "END SUB"},
        {"the whole document",
         {"SUB a", "x=1", "END SUB"},
         1,
         3,
         Join({"SUB a", "   x=1", "END SUB"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string document;
        for (std::size_t i = 0; i < c.document.size(); ++i)
            document.append(i ? "\r\n" : "").append(c.document[i]);
        const FormatOptions options = IndentOnly();
        const std::string range = FormatLinesInContext(document, c.first, c.last, options);
        EXPECT_EQ(c.expected, range);
        // The same lines of a whole-document Format.
        EXPECT_EQ(LinesOf(FormatDocument(document, options), c.first, c.last), range);
        // A formatted range is formatted already.
        std::string again = document;
        const auto spans = SplitLineSpans(document);
        again.replace(spans[c.first - 1].begin, spans[c.last - 1].end - spans[c.first - 1].begin,
                      range);
        EXPECT_EQ(range, FormatLinesInContext(again, c.first, c.last, options));
    }
}

TEST(InContext, TheWholeDocumentIsAWholeDocumentFormat) {
    std::string sample = ReadBytes(ZORVANE_SAMPLE);
    const FormatOptions options;
    const std::string formatted = FormatDocument(sample, options);
    // The sample starts with text, so selection mode and document mode agree.
    EXPECT_EQ(formatted, FormatRangeInContext(sample, 0, sample.size(), options));
}

TEST(InContext, EveryLineOfTheSampleAloneGetsItsWholeDocumentIndentation) {
    const std::string sample = ReadBytes(ZORVANE_SAMPLE);
    const FormatOptions options = IndentOnly();
    const std::string whole = FormatDocument(sample, options);
    const auto in = SplitLineSpans(sample);
    const auto out = SplitLineSpans(whole);
    ASSERT_EQ(in.size(), out.size()) << "blank lines are kept, so the lines correspond";
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(whole.substr(out[i].begin, out[i].end - out[i].begin),
                  FormatRangeInContext(sample, in[i].begin, in[i].end, options))
            << "line " << i + 1;
}

TEST(InContext, BlankLinesAreCountedFromTheRangesFirstLine) {
    // Blank lines before the range are not part of it; those inside it are managed as ever.
    const auto document = Join({"SUB a", "x=1", "", "", "", "y=2", "END SUB"});
    EXPECT_EQ(Join({"", "   y=2"}), FormatLinesInContext(document, 4, 6, {}));
    EXPECT_EQ(Join({"   y=2"}), FormatLinesInContext(document, 6, 6, {}));
}

TEST(InContext, ALineBeforeTheRangeLooksAheadIntoIt) {
    // The continued DO before the range is a one-line loop by its last line, inside the range:
    // the range stays at the SUB's level.
    const auto document = Join({"SUB a", "x=1", "DO _", "WHILE y : LOOP", "END SUB"});
    EXPECT_EQ(Join({"      WHILE y : LOOP", "END SUB"}),
              FormatLinesInContext(document, 4, 5, IndentOnly()));
}

} // namespace
