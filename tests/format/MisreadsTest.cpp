// Lines the rules used to misread, written as real PowerBASIC programs are: each case formatted
// and formatted again, with the structure report it gives. An error stays inside its procedure,
// the statements after a colon are read, a keyword used as a name opens nothing, and the branches
// of an #IF start alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/Structure.h"
#include "tests/format/FormatTestSupport.h"

namespace {

// Table-driven checks of the indentation rules together with the structure report. Each test fills
// a table of cases and passes them one at a time to Verify, which derives two texts from a single
// list of lines: Joined gives the expected result, and Flush gives the same lines without their
// leading spaces as the input. The indentation therefore has to be rebuilt from the statements
// alone. The same flush-left text then goes to ReportStructure, whose line numbers must match
// those of the case.
struct Case {
    const char* what;
    std::vector<std::string_view> lines; // as formatted: the input is each line flush left
    // Numbers count from 1, so {2} means the second entry of lines. An empty list demands that
    // nothing is reported.
    std::vector<std::size_t> reported;   // the lines the structure report names, in its order
};

// Strips spaces only, so a leading tab would stay in the input. CRLF stands between lines and not
// after the last: "SUB a" and "   y = 1" become "SUB a", CRLF, "y = 1".
std::string Flush(const std::vector<std::string_view>& lines) {
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // A copy of the view, so trimming it leaves the case's own line indented for Joined.
        std::string_view line = lines[k];
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        out.append(k ? "\r\n" : "").append(line);
    }
    return out;
}

// Must join with the same separator as Flush, so that input and expected text differ in leading
// spaces and nothing else.
std::string Joined(const std::vector<std::string_view>& lines) {
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) out.append(k ? "\r\n" : "").append(lines[k]);
    return out;
}

void Verify(const Case& c) {
    // Every case fails at the same source lines, so this name is what tells which one it was.
    SCOPED_TRACE(c.what);
    VerifyFormat(Joined(c.lines), Flush(c.lines), IndentOnly());
    std::vector<std::size_t> reported;
    // Read from the unindented input. Flush keeps one line per entry, so the numbers also fit the
    // lines as the case lists them.
    for (const StructureReport& report : ReportStructure(Flush(c.lines)))
        reported.push_back(report.line);
    EXPECT_EQ(reported, c.reported);
}

TEST(Misreads, AnErrorStaysInsideItsProcedure) {
    const Case cases[] = {
        {"a stray closer leaves the level at 0",
         {"x = 1", "END IF", "SUB a", "   y = 1", "END SUB"},
         {2}},
        {"an IF left open in a SUB, then balanced SUBs",
         {"SUB a", "   IF x THEN", "      y = 1", "END SUB", "SUB b", "   FOR i = 1 TO 2",
          "      z = i", "   NEXT", "END SUB", "FUNCTION c() AS LONG", "   c = 1", "END FUNCTION"},
         {2}},
        {"END SUB closes an open FOR",
         {"SUB a", "   FOR i = 1 TO 2", "      y = i", "END SUB", "SUB b", "   z = 1", "END SUB"},
         {2}},
        {"a SUB header while another is open starts at 0",
         {"SUB a", "   IF x THEN", "      y = 1", "SUB b", "   z = 1", "END SUB", "SUB c",
          "   w = 1", "END SUB"},
         {4, 2}},
        {"a header ends a TYPE left open",
         {"TYPE Point", "   x AS LONG", "SUB a", "   y = 1", "END SUB"},
         {1}},
        {"a stray closer keeps the body of its SUB",
         {"SUB a", "   x = 1", "   NEXT", "   y = 1", "END SUB", "SUB b", "   z = 1", "END SUB"},
         {3}},
        {"a MACRO may hold half a block",
         {"MACRO LoopEnd", "   NEXT", "END MACRO", "MACRO LoopStart", "   FOR i = 1 TO n",
          "END MACRO", "FUNCTION f() AS LONG", "   x = 1", "END FUNCTION"},
         {}},
        {"METHOD and PROPERTY inside CLASS and INTERFACE still nest",
         {"CLASS Counter", "   INSTANCE n AS LONG", "   INTERFACE ICounter",
          "      INHERIT IUNKNOWN", "      METHOD Add()", "         INCR n", "      END METHOD",
          "      PROPERTY GET Count() AS LONG", "         PROPERTY = n", "      END PROPERTY",
          "   END INTERFACE", "   CLASS METHOD Reset()", "      n = 0", "   END METHOD",
          "END CLASS", "INTERFACE IDecl", "   INHERIT IUNKNOWN", "   METHOD Run()",
          "END INTERFACE"},
         {}},
    };
    for (const Case& c : cases) Verify(c);
}

TEST(Misreads, StatementsAfterAColonAreRead) {
    // A line is placed by its first statement, and the later ones count for the lines below. "INCR
    // n : LOOP : WEND" stays at 6 spaces, two levels deep, and the next line drops to 0. An IF
    // after "CASE ... :" counts as standing in the CASE body, so with the CASE at 6 its END IF
    // goes to 9 and its body to 12.
    const Case cases[] = {
        {"a FOR after a colon",
         {"SUB a", "   x = 0 : FOR i = 1 TO 9", "      s = s + i", "   NEXT", "END SUB"},
         {}},
        {"a block IF after a CASE",
         {"DO", "   SELECT CASE WaitForSingleObject(hEvent, 0)",
          "      CASE %WAIT_OBJECT_0 : IF 01 THEN 'signalled", "            EXIT LOOP",
          "         END IF", "      CASE ELSE", "         SLEEP 1", "   END SELECT", "LOOP"},
         {}},
        {"a line that opens and closes in itself",
         {"FOR i = 1 TO 9 : s = s + i : NEXT", "DO : INCR n : LOOP UNTIL n > 3", "x = 1"},
         {}},
        {"after a one-line IF's THEN nothing opens",
         {"IF a THEN x = 1 : FOR i = 1 TO 3", "y = 1"},
         {}},
        {"a colon inside a string splits nothing", {"PRINT \"a: FOR i\" : x = 1", "y = 1"}, {}},
        {"closers after a colon",
         {"WHILE n < 9", "   DO", "      INCR n : LOOP : WEND", "y = 1", "FOR i = 1 TO 2",
          "   FOR j = 1 TO 2", "      x = i * j : NEXT : NEXT", "z = 1"},
         {}},
        {"an ELSE with a statement after its colon",
         {"IF a THEN", "   x = 1", "ELSE : x = 2", "   y = 1", "END IF"},
         {}},
    };
    for (const Case& c : cases) Verify(c);
}

TEST(Misreads, AKeywordUsedAsANameOpensNothing) {
    const Case cases[] = {
        {"members in a PREFIX block",
         {"FUNCTION Setup() AS LONG", "   PREFIX \"g_Unit(1).\"", "      type = %Side.Attacker",
          "      select = 1", "      next = 0", "      do = 2", "   END PREFIX", "END FUNCTION",
          "FUNCTION Other() AS LONG", "   x = 1", "END FUNCTION"},
         {}},
        {"a block keyword assigned to",
         {"SUB a", "   type = 5", "   select = 2", "   class = 3", "   x = 1", "END SUB"},
         {}},
        {"a PREFIX left open ends with its procedure",
         {"SUB a", "   PREFIX \"g.\"", "      x = 1", "END SUB", "SUB b", "   y = 1", "END SUB"},
         {2}},
    };
    for (const Case& c : cases) Verify(c);
}

TEST(Misreads, TheBranchesOfAnIfStartAlike) {
    // Each branch starts from the level at its #IF, so alternative headers add one level between
    // them, not two. In the first case both FUNCTION lines stand at 3 spaces, the shared body
    // after #ENDIF is at 3 rather than 6, and the single END FUNCTION returns to 0. The expected
    // lines also put #ELSE one step deeper than its #IF, while #ELSEIF lines up with it.
    const Case cases[] = {
        {"two alternative headers share one body",
         {"#IF %DEF(%THREADED)", "   THREAD FUNCTION Worker(BYVAL p AS LONG) AS LONG", "   #ELSE",
          "   FUNCTION Worker(BYVAL p AS LONG) AS LONG", "#ENDIF", "   LOCAL n AS LONG",
          "   IF p THEN", "      n = 1", "   END IF", "END FUNCTION", "SUB Other", "   x = 1",
          "END SUB"},
         {}},
        {"two alternative loop heads share one body",
         {"SUB Service", "   #IF %DEF(%SERVICE)", "      DO UNTIL IsShutdown()", "      #ELSE",
          "      DO", "   #ENDIF", "      SLEEP 10", "   LOOP", "END SUB"},
         {}},
        {"#ELSEIF branches",
         {"#IF %DEF(%A)", "   FUNCTION f(a AS LONG) AS LONG", "#ELSEIF %DEF(%B)",
          "   FUNCTION f(b AS LONG) AS LONG", "   #ELSE", "   FUNCTION f() AS LONG", "#ENDIF",
          "   f = 1", "END FUNCTION"},
         {}},
        {"branches that balance on their own",
         {"#IF %DEF(%DEBUG)", "   %TRACE = 1", "#ELSEIF %DEF(%TEST)", "   %TRACE = 2", "   #ELSE",
          "   %TRACE = 0", "#ENDIF", "SUB a", "   #IF %DEF(%UNICODE)", "      s = \"w\"",
          "      #ELSE", "      s = \"a\"", "   #ENDIF", "END SUB"},
         {}},
        {"a stray #ENDIF", {"SUB a", "   x = 1", "   #ENDIF", "   y = 1", "END SUB"}, {3}},
    };
    for (const Case& c : cases) Verify(c);
}

} // namespace
