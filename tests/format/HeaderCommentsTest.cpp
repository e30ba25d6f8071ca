// A header comment stays with its procedure: the procedure blank lines go before the whole-line
// comments directly above a header, the header gets none.
#include <gtest/gtest.h>

#include "format/HeaderComments.h"
#include "format/InContext.h"
#include "tests/format/FormatTestSupport.h"

namespace {

// One row of the table below. input and expected are owned strings because the rows build them
// with Join when the test runs, while name views a literal and only labels a failure.
struct HeaderCase {
    std::string_view name;
    // Blank lines wanted in front of a procedure start. It is an exact number: at 1, three blank
    // lines shrink to one, and at 0 they all go.
    int procB;
    std::string input;
    std::string expected;
};

// The other options keep their defaults, and the expected texts rely on that: blank lines are
// managed and one level is three spaces wide.
FormatOptions WithProcB(int procB) {
    FormatOptions o;
    o.procB = procB;
    return o;
}

// Counting starts above the topmost comment of the block. With procB 2 and no blank line in the
// input, two empty lines appear between END FUNCTION and the first dashed line, and none between
// the last dashed line and THREAD FUNCTION.
TEST(HeaderComments, TheBlankLinesGoBeforeTheCommentBlock) {
    // Three comment lines and their header in one string. Passed to Join as a single element, it
    // keeps its inner line breaks, so a blank line put inside the block would show up as a
    // difference.
    const std::string worker = Join({"' -----------------------------------------------",
                                     "' AI Thread: plays the computer's moves",
                                     "' -----------------------------------------------",
                                     "THREAD FUNCTION AiThread(BYVAL p AS LONG) AS LONG"});
    // What stands between comment and header decides. With procB 2, a blank line there makes the
    // comment an ordinary line: the two blank lines stay below it and none goes above. With procB
    // 0 that blank line is removed, which brings the comment directly above the header, so the
    // blank line above the comment has to go in the same pass; otherwise formatting the result
    // again would change it. At the start of the document nothing is added, whatever procB says.
    const HeaderCase cases[] = {
        {"over a THREAD FUNCTION, procB 2", 2,
         Join({"FUNCTION Human() AS LONG", "END FUNCTION", worker, "FUNCTION = 1", "END FUNCTION"}),
         Join({"FUNCTION Human() AS LONG", "END FUNCTION", "", "", worker, "   FUNCTION = 1",
               "END FUNCTION"})},
        {"over a THREAD FUNCTION, procB 1", 1,
         Join({"FUNCTION Human() AS LONG", "END FUNCTION", "", "", "", worker, "END FUNCTION"}),
         Join({"FUNCTION Human() AS LONG", "END FUNCTION", "", worker, "END FUNCTION"})},
        {"over a THREAD FUNCTION, procB 0", 0,
         Join({"FUNCTION Human() AS LONG", "END FUNCTION", "", worker, "END FUNCTION"}),
         Join({"FUNCTION Human() AS LONG", "END FUNCTION", worker, "END FUNCTION"})},
        {"over a SUB, one line", 2, Join({"x = 1", "' Main entry", "SUB Main", "END SUB"}),
         Join({"x = 1", "", "", "' Main entry", "SUB Main", "END SUB"})},
        {"blank lines between the header and its comment go", 2,
         Join({"SUB Board", "END SUB", "' Redraws the board", "", "", "SUB Redraw", "END SUB"}),
         Join({"SUB Board", "END SUB", "' Redraws the board", "", "", "SUB Redraw", "END SUB"})},
        {"with procB 0 the blank lines between go, and the comment is a header comment", 0,
         Join({"SUB Board", "END SUB", "", "' Redraws the board", "", "SUB Redraw", "END SUB"}),
         Join({"SUB Board", "END SUB", "' Redraws the board", "SUB Redraw", "END SUB"})},
        {"with procB 0 comments apart over a header come together", 0,
         Join({"SUB Board", "END SUB", "", "' Redraw", "", "' the board", "SUB Redraw", "END SUB"}),
         Join({"SUB Board", "END SUB", "' Redraw", "' the board", "SUB Redraw", "END SUB"})},
        {"REM comments and a FUNCTION", 1,
         Join({"SUB Board", "END SUB", "REM Returns the score", "rem\tof one side",
               "FUNCTION Score() AS LONG", "END FUNCTION"}),
         Join({"SUB Board", "END SUB", "", "REM Returns the score", "rem\tof one side",
               "FUNCTION Score() AS LONG", "END FUNCTION"})},
        {"only the comments directly above the header move", 2,
         Join({"SUB Board", "END SUB", "' --- drawing ---", "", "' Draws one cell", "SUB DrawCell",
               "END SUB"}),
         Join({"SUB Board", "END SUB", "' --- drawing ---", "", "", "' Draws one cell",
               "SUB DrawCell", "END SUB"})},
        {"a comment over ordinary code is an ordinary line", 2,
         Join({"SUB a", "' count up", "x = x + 1", "END SUB"}),
         Join({"SUB a", "   ' count up", "   x = x + 1", "END SUB"})},
        {"a trailing comment on code above is no header comment", 2,
         Join({"SUB a", "END SUB   ' of a", "SUB b", "END SUB"}),
         Join({"SUB a", "END SUB   ' of a", "", "", "SUB b", "END SUB"})},
        {"a METHOD in an interface declaration", 2,
         Join({"INTERFACE IPlayer", "INHERIT IUNKNOWN", "' the next move", "METHOD Move() AS LONG",
               "END INTERFACE"}),
         Join({"INTERFACE IPlayer", "   INHERIT IUNKNOWN", "", "", "   ' the next move",
               "   METHOD Move() AS LONG", "END INTERFACE"})},
        {"at the start of the document", 2, Join({"' Main entry", "SUB Main", "END SUB"}),
         Join({"' Main entry", "SUB Main", "END SUB"})},
    };
    for (const HeaderCase& c : cases) {
        // Names the row in a failure message, since all rows share the one call below.
        SCOPED_TRACE(c.name);
        VerifyFormat(c.expected, c.input, WithProcB(c.procB));
    }
}

// The text is indented already and serves as both input and expectation. Its single blank line
// above the comment must neither grow nor vanish.
TEST(HeaderComments, BlankLinesNotManagedStayAsTheyAre) {
    const auto code = Join({"SUB Board", "END SUB", "", "' Main entry", "SUB Main", "END SUB"});
    VerifyFormat(code, code, IndentOnly());
}

TEST(HeaderComments, AMarkerOrAFormsBlockAboveAHeaderIsNoHeaderComment) {
    // The region's lines are written as they stand; no blank line goes into or above it for the
    // header below it, and the header itself gets none from its region.
    const auto region = Join({"' zorvane-format: off", "'  kept", "' zorvane-format: on"});
    // The region ends in a comment line directly above SUB a, which would pass for a header
    // comment by its looks. The default two blank lines must land between the region and the
    // header instead.
    VerifyFormat(Join({"x = 1", region, "", "", "SUB a", "END SUB"}),
                 Join({"x = 1", region, "SUB a", "END SUB"}));
    // Here the header stands inside the block, so neither it nor the block's first line gets blank
    // lines, although x = 1 comes before them.
    const auto forms = Join({"#PBFORMS BEGIN X", "SUB a", "END SUB", "#PBFORMS END X"});
    VerifyFormat(Join({"x = 1", forms}), Join({"x = 1", forms}));
}

TEST(HeaderComments, ARangeInContextStartingAtTheHeaderAddsNoBlankLine) {
    const auto document =
        Join({"SUB Board", "END SUB", "' Main entry", "SUB Main", "x = 1", "END SUB"});
    // The range starts at the header itself, leaving its comment outside.
    const std::size_t begin = document.find("SUB Main");
    // The 5 is the length of "x = 1", so end lies just past that line's text.
    const std::size_t end = document.find("x = 1") + 5;
    // The blank lines belong above the comment, outside the range. Adding them here would push the
    // comment away from its procedure, so the result holds indentation changes only.
    EXPECT_EQ(Join({"SUB Main", "   x = 1"}), FormatRangeInContext(document, begin, end, {}));
    // With a blank line between, the header is a header as ever.
    const auto apart =
        Join({"SUB Board", "END SUB", "' Main entry", "", "SUB Main", "x = 1", "END SUB"});
    const std::size_t from = apart.find("SUB Main");
    // The blank line already in the text lies before the range and is not counted, so the result
    // begins with the full two.
    EXPECT_EQ(Join({"", "", "SUB Main", "   x = 1"}),
              FormatRangeInContext(apart, from, apart.find("x = 1") + 5, {}));
}

// REM counts in either letter case but only as a whole word, so REMARK is a name. An empty line is
// no comment.
TEST(HeaderComments, WholeLineComments) {
    EXPECT_TRUE(IsWholeLineComment("' note"));
    EXPECT_TRUE(IsWholeLineComment("'"));
    EXPECT_TRUE(IsWholeLineComment("REM note"));
    EXPECT_TRUE(IsWholeLineComment("rem"));
    EXPECT_FALSE(IsWholeLineComment("REMARK = 1"));
    EXPECT_FALSE(IsWholeLineComment("x = 1 ' note"));
    EXPECT_FALSE(IsWholeLineComment(""));
}

} // namespace
