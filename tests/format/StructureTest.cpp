// The structure report: each kind of message on a small fixture, balanced programs without a
// report, and programs written as PowerBASIC programs are whose first report names the cause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/Outline.h"
#include "format/Structure.h"
#include "tests/format/FormatTestSupport.h"

namespace {

std::string Program(std::initializer_list<std::string_view> lines) {
    return Join(lines);
}

// One report as a test states it: the line counted from 1 and the full message, so that a change
// of wording fails as surely as a wrong line.
struct Expected {
    std::size_t line;
    std::string message;
};

std::vector<Expected> Reports(std::string_view text) {
    std::vector<Expected> out;
    for (const auto& report : ReportStructure(text))
        out.push_back({report.line, ReportMessage(report)});
    return out;
}

// Comparing two vectors of Expected needs this for their elements. It is found through the
// namespace of Expected, so it has to stay in the same one.
bool operator==(const Expected& a, const Expected& b) {
    return a.line == b.line && a.message == b.message;
}

// GoogleTest finds this by argument type and prints a failed comparison as line and message;
// without it the elements would show as raw bytes.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.line << ": " << e.message;
}

TEST(Structure, EachKindOfMessage) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Expected> reports;
    };
    const Case cases[] = {
        {"a closer with nothing open",
         Program({"SUB a", "IF x THEN FOR i = 1 TO 3", "PRINT i", "NEXT", "END SUB"}),
         {{4, "NEXT at line 4 closes nothing the formatter saw open; a FOR after the THEN of a "
              "one-line IF is not seen as an opener"}}},
        {"a closer with nothing open at level 0",
         Program({"x = 1", "END IF", "SUB a", "END SUB"}),
         {{2, "END IF at line 2 closes nothing the formatter saw open; an IF with a statement "
              "after its THEN is a one-line IF and opens nothing"}}},
        {"a closer of another kind than the open block",
         Program({"SUB a", "IF x THEN", "FOR i = 1 TO 3", "END IF", "END SUB"}),
         {{3, "FOR at line 3 is still open at the END IF of line 4, which belongs to the IF of "
              "line 2"}}},
        {"a divider outside its block",
         Program({"SUB a", "IF x THEN y = 1", "ELSE", "y = 2", "END IF", "END SUB"}),
         {{3, "ELSE at line 3 stands in no IF block the formatter saw open; an IF with a statement "
              "after its THEN is a one-line IF and opens nothing"},
          {5, "END IF at line 5 closes nothing the formatter saw open; an IF with a statement "
              "after its THEN is a one-line IF and opens nothing"}}},
        {"a procedure inside another",
         Program({"SUB a", "x = 1", "SUB b", "END SUB"}),
         {{3, "SUB at line 3 starts inside the SUB of line 1, which the formatter sees still open "
              "and ends there"}}},
        {"a block open where a header starts",
         Program({"SUB a", "IF x THEN", "SUB b", "END SUB"}),
         {{3, "SUB at line 3 starts inside the SUB of line 1, which the formatter sees still open "
              "and ends there"},
          {2, "IF at line 2 is still open where the SUB of line 3 starts; an IF with nothing "
              "after its THEN opens a block"}}},
        {"a block open at the end",
         Program({"FUNCTION f() AS LONG", "DO", "INCR n", "END FUNCTION"}),
         {{2, "DO at line 2 is still open at the END FUNCTION of line 4, which belongs to the "
              "FUNCTION of line 1"}}},
        {"an IF whose THEN ends the line",
         Program({"SUB a", "IF x THEN", "END SUB"}),
         {{2, "IF at line 2 is still open at the END SUB of line 3, which belongs to the SUB of "
              "line 1; an IF with nothing after its THEN opens a block"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole list is compared, so a follow-up report fails the case as much as a missing
        // one. In the first case the stray NEXT must leave the SUB open, or END SUB would be
        // reported too.
        EXPECT_EQ(Reports(c.text), c.reports);
    }
}

TEST(Structure, TheStatusLineFormIsShort) {
    const auto reports = ReportStructure(Program({"IF a THEN FOR i = 1 TO 3", "NEXT"}));
    ASSERT_EQ(reports.size(), 1u);
    // The brief form leaves out the line number and the hint about one-line IFs that the full
    // message carries.
    EXPECT_EQ(ReportBrief(reports[0]), "NEXT closes nothing open");
}

// Written as PowerBASIC programs are: colon-chained statements, one-line IFs, #IF branches,
// labels and GOSUB, SELECT, TYPE members that look like keywords, a class.
const std::string kBalanced = Program({
    "#COMPILE EXE",
    "#DIM ALL",
    "#IF %DEF(%DEBUG)",
    "  %TRACE = 1",
    "#ELSE",
    "  %TRACE = 0",
    "#ENDIF",
    "TYPE Entry",
    "  next AS LONG",
    "  case AS STRING * 8",
    "END TYPE",
    "FUNCTION PBMAIN() AS LONG",
    "  LOCAL i AS LONG, s AS STRING",
    "  IF %TRACE THEN PRINT \"start\" : s = \"\"",
    "  FOR i = 1 TO 10 : s = s + STR$(i) : NEXT",
    "  DO WHILE i > 0 : DECR i : LOOP",
    "  IF i = 0 THEN",
    "    GOSUB Report",
    "  ELSEIF i < 0 THEN",
    "    i = 0",
    "  ELSE",
    "    SELECT CASE i",
    "      CASE 1 : PRINT \"one\"",
    "      CASE ELSE",
    "        PRINT \"many\"",
    "    END SELECT",
    "  END IF",
    "  IF a AND _",
    "     b THEN",
    "    INCR i",
    "  END IF",
    "  EXIT FUNCTION",
    "Report:",
    "  PRINT s",
    "  RETURN",
    "END FUNCTION",
    "CLASS MyClass",
    "  INTERFACE MyFace",
    "    INHERIT IUNKNOWN",
    "    METHOD Go()",
    "      TRY",
    "        x = 1",
    "      CATCH",
    "        x = 0",
    "      END TRY",
    "    END METHOD",
    "  END INTERFACE",
    "END CLASS",
});

TEST(Structure, ABalancedProgramHasNoReport) {
    EXPECT_TRUE(ReportStructure(kBalanced).empty());
    EXPECT_TRUE(ReportStructure(ReadBytes(ZORVANE_SAMPLE)).empty());
    EXPECT_TRUE(ReportStructure("").empty());
    // Blocks of the wrong kinds whose levels still balance are not reported: only what the
    // rules see counts.
    EXPECT_TRUE(ReportStructure(Program({"IF x THEN", "NEXT"})).empty());
}

TEST(Structure, TheFirstReportOfAnUnbalancedProgramNamesItsCause) {
    struct Case {
        const char* what;
        std::string text;
        // Counted from 1 in the changed text, not in kBalanced: lines put in above the cause move
        // it down.
        std::size_t causeLine;
    };
    // Each is the balanced program with one fault put in.
    auto with = [](std::string_view from, std::string_view to) {
        // Each case starts from a fresh copy, so the faults never add up.
        std::string text = kBalanced;
        // Only the first match is replaced, and a fragment that is not found makes replace throw
        // std::out_of_range. Rewording a line of kBalanced, its indentation included, means
        // rewording the fragments below as well.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const Case cases[] = {
        {"a FOR after the THEN of a one-line IF",
         with("  LOCAL i AS LONG, s AS STRING",
              "  LOCAL i AS LONG, s AS STRING\r\n  IF i THEN FOR i = 1 TO 2\r\n  NEXT"),
         15},
        {"two FUNCTION headers in two #IF blocks",
         with("FUNCTION PBMAIN() AS LONG",
              "#IF %DEF(%WIN)\r\nFUNCTION PBMAIN() AS LONG\r\n#ENDIF\r\n#IF NOT %DEF(%WIN)\r\n"
              "FUNCTION PBMAIN(x) AS LONG\r\n#ENDIF"),
         13},
        {"an IF whose THEN part was put on its own line",
         with("  IF %TRACE THEN PRINT \"start\" : s = \"\"", "  IF %TRACE THEN\r\n  PRINT 1"), 14},
        {"a missing END SELECT", with("    END SELECT\r\n", ""), 22},
        {"a stray LOOP", with("    GOSUB Report", "    GOSUB Report\r\n    LOOP"), 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reports = ReportStructure(c.text);
        ASSERT_FALSE(reports.empty());
        // Only the first report is held to a line; others may follow from the same fault and are
        // left open here.
        EXPECT_EQ(reports.front().line, c.causeLine) << ReportMessage(reports.front());
    }
}

// The report and the outline read one stack: a divider closes the blocks open inside its block
// for both, so a stray closer after it closes nothing in the outline either.
TEST(Structure, TheReportAndTheOutlineCloseTheSameBlocks) {
    const std::string text = Program({"SUB a", "IF x THEN", "FOR i = 1 TO 3", "ELSE", "y = 2",
                                      "NEXT", "END IF", "END SUB", "END IF"});
    EXPECT_EQ(Reports(text),
              (std::vector<Expected>{
                  {3, "FOR at line 3 is still open at the ELSE of line 4, which belongs to the IF "
                      "of line 2"},
                  {6, "NEXT at line 6 closes nothing the formatter saw open; a FOR after the "
                      "THEN of a one-line IF is not seen as an opener"},
                  {9, "END IF at line 9 closes nothing the formatter saw open; an IF with a "
                      "statement after its THEN is a one-line IF and opens nothing"}}));
    const Outline outline = BuildOutline(text);
    struct Span {
        BlockKind kind;
        std::size_t first, last;
        bool closed;
    };
    const Span expected[] = {
        {BlockKind::Sub, 0, 7, true}, {BlockKind::If, 1, 6, true}, {BlockKind::For, 2, 2, false}};
    // The loop below indexes both lists by the same number, so differing sizes have to stop the
    // test first.
    ASSERT_EQ(outline.blocks.size(), std::size(expected));
    for (std::size_t b = 0; b < std::size(expected); ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(outline.blocks[b].kind, expected[b].kind);
        EXPECT_EQ(outline.blocks[b].first, expected[b].first);
        EXPECT_EQ(outline.blocks[b].last, expected[b].last);
        EXPECT_EQ(outline.blocks[b].closed, expected[b].closed);
    }
}

// The window's Format takes the report of its result from its own pass: it must be the report of
// the result read afresh, lines and all, also where the pass takes blank lines out or puts them
// in, leaves a format-off region as it stands, or hands the result on in pieces.
TEST(Structure, AFormatPassReportsOnItsResultAsAFreshReadWould) {
    const std::string texts[] = {
        Program({"", "", "SUB a", "", "", "", "IF x THEN", "FOR i = 1 TO 3", "", "ELSE", "NEXT",
                 "END IF", "x = 1", "SUB b", "END SUB", "", "", "END IF"}),
        Program({"x = 1", "FUNCTION f() AS LONG", "' zorvane-format: off", "  DO", "", "",
                 "' zorvane-format: on", "", "", "END FUNCTION", "LOOP"}),
        Program({"IF a AND _", "", "  b THEN", "", "", "SELECT CASE i", "CASE 1", "", "END IF"}),
        kBalanced,
        ReadBytes(ZORVANE_SAMPLE),
    };
    FormatOptions spread;
    spread.maxB = 3;
    spread.procB = 4;
    FormatOptions asTheyStand;
    asTheyStand.ManageBlankLines = false;
    for (const std::string& text : texts)
        for (const FormatOptions& options : {FormatOptions{}, spread, asTheyStand}) {
            SCOPED_TRACE(text.substr(0, 40));
            const std::string_view eol = DocumentLineEnding(text);
            // Each pass gets a listener of its own, handed over by pointer and emptied with Take
            // only after the pass has returned.
            StructureListener whole;
            const std::string result = FormatText(text, options, FormatMode::Document, eol, &whole);
            StructureListener pieces;
            std::string streamed;
            FormatTextTo(
                text, options, FormatMode::Document, eol,
                [&](std::string_view piece) {
                    // The piece is only a view, so its bytes are copied at once.
                    streamed.append(piece);
                    return true;
                },
                &pieces);
            // The fresh report is made from result alone and compared with both passes, which is
            // fair to the streamed one only if it wrote the same bytes.
            ASSERT_EQ(streamed, result);
            std::vector<std::pair<std::size_t, std::string>> fresh, fromPass, fromPieces;
            // Read from the result, not from the input, because blank lines put in or taken out
            // shift the line numbers.
            for (const auto& r : ReportStructure(result))
                fresh.emplace_back(r.line, ReportMessage(r));
            for (const auto& r : whole.Take()) fromPass.emplace_back(r.line, ReportMessage(r));
            for (const auto& r : pieces.Take()) fromPieces.emplace_back(r.line, ReportMessage(r));
            EXPECT_EQ(fromPass, fresh);
            EXPECT_EQ(fromPieces, fresh);
        }
}

} // namespace
