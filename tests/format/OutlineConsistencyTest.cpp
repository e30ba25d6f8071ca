// The outline, its folding ranges and the structure report agree on every block
// (OutlineProperties.h): over the golden inputs, the sample program, and programs whose blocks
// do not balance in each way the report knows.
#include <gtest/gtest.h>

#include <string>

#include "tests/format/FormatTestSupport.h"
#include "tests/format/GoldenCases.h"
#include "tests/format/OutlineProperties.h"

namespace {

// Runs one consistency check over whole programs, first files from disk and then short texts built
// to be unbalanced. CheckOutlineMatchesStructure takes a text, works out from its block steps
// which mismatches the outline implies, and compares them with the structure report. It returns an
// empty string on agreement and otherwise a sentence naming the first problem, so comparing with
// "" puts that sentence into the failure output.
TEST(OutlineConsistency, GoldenInputsAndTheSample) {
    const auto cases = GoldenCases();
    // With no cases the loop below would check nothing and still pass, so an empty list stops the
    // test here.
    ASSERT_FALSE(cases.empty());
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.input.filename().string());
        EXPECT_EQ(properties::CheckOutlineMatchesStructure(ReadBytes(c.input)), "");
        // The golden text is checked as well as the input, so the agreement has to hold for both
        // layouts of a program.
        EXPECT_EQ(properties::CheckOutlineMatchesStructure(ReadBytes(c.golden)), "");
    }
    EXPECT_EQ(properties::CheckOutlineMatchesStructure(ReadBytes(ZORVANE_SAMPLE)), "");
}

TEST(OutlineConsistency, UnbalancedPrograms) {
    struct Case {
        const char* what;
        std::string text;
    };
    // No expected report is listed, because the check derives it from each text. For "IF x THEN"
    // followed by "NEXT" the levels go 1, then 0, though neither block matches; an empty report is
    // accepted when the level balances like this.
    const Case cases[] = {
        {"an ELSE closes the FOR inside its IF, so the NEXT and the last END IF close nothing",
         Join({"SUB a", "IF x THEN", "FOR i = 1 TO 3", "ELSE", "y = 2", "NEXT", "END IF", "END SUB",
               "END IF"})},
        {"a CASE closes the DO left open in the CASE before",
         Join({"SUB a", "SELECT CASE n", "CASE 1", "DO", "CASE 2", "LOOP", "END SELECT",
               "END SUB"})},
        {"a CATCH closes the IF left open in the TRY",
         Join({"FUNCTION f() AS LONG", "TRY", "IF x THEN", "CATCH", "END IF", "END TRY",
               "END FUNCTION"})},
        {"an #ELSEIF closes the WHILE of the #IF branch",
         Join({"#IF %DEF(%A)", "WHILE x", "#ELSEIF %DEF(%B)", "WEND", "#ENDIF"})},
        {"a closer of another kind than the open block",
         Join({"SUB a", "IF x THEN", "FOR i = 1 TO 3", "END IF", "END SUB"})},
        {"a divider and a closer after a one-line IF",
         Join({"SUB a", "IF x THEN y = 1", "ELSE", "y = 2", "END IF", "END SUB"})},
        {"a procedure inside another, never closed", Join({"SUB a", "x = 1", "SUB b", "END SUB"})},
        {"a method left open at the END CLASS",
         Join({"CLASS C", "INTERFACE I", "INHERIT IUNKNOWN", "METHOD Go()", "x = 1",
               "END INTERFACE", "END CLASS"})},
        {"blocks never closed, blank lines and comments between",
         Join({"FUNCTION f() AS LONG", "", "' a comment", "' another", "DO", "", "IF x THEN"})},
        {"levels that balance over blocks that do not", Join({"IF x THEN", "NEXT"})},
        {"closers only", Join({"NEXT", "END IF", "LOOP", "END SUB"})},
        {"a one-line MACRO and a stray END MACRO",
         Join({"MACRO mMax(a, b) = IIF(a > b, a, b)", "END MACRO"})},
        {"a MACRO that holds half a block", Join({"MACRO m", "NEXT", "END MACRO", "MACRO n",
                                                  "FOR i = 1 TO 2", "END MACRO", "SUB a", "LOOP"})},
        {"statements after a colon end one block and open the next",
         Join({"SUB a", "FOR i = 1 TO 2", "IF x THEN", "NEXT : SUB b", "END SUB", "DO : SUB c",
               "x = 1 : END SUB : END IF", "#IF 1", "TRY : #ENDIF : END TRY"})},
        {"a header ends what its procedure left open",
         Join({"CLASS C", "METHOD a()", "IF x THEN", "METHOD b()", "END METHOD", "END CLASS",
               "SUB s", "#IF %DEF(%A)", "DO", "FUNCTION f() AS LONG", "#ENDIF", "END FUNCTION"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(properties::CheckOutlineMatchesStructure(c.text), "");
        // The same program again with bare LF, since the walk splits lines according to the line
        // ending it detects.
        std::string lf = c.text;
        // Each pass erases one CR and searches again from the start; the text shrinks every time,
        // so the loop ends. A text without CRLF is left as it is.
        for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
        EXPECT_EQ(properties::CheckOutlineMatchesStructure(lf), "");
    }
}

} // namespace
