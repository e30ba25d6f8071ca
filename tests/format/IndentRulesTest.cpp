/*
 * Checks the indentation given to each line of BASIC source and which lines count as procedure
 * starts. The cases are tables that pair source lines with expected numbers or marks; a helper for
 * each table builds the source text and the expected text from a row and passes both to
 * VerifyFormat. The first table runs with blank lines left alone, so lines correspond one to one.
 * The second turns their management on with one blank line per procedure start, which makes a
 * start visible as an extra empty line. Separate tests cover unusual indent sizes and a nested
 * continued IF.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/format/FormatTestSupport.h"

namespace {

// The two lists run in parallel: indents[i] belongs to lines[i]. The numbers are spaces, not
// levels, so at the default size of 3 a 6 stands for two levels.
struct IndentCase {
    const char* name;
    std::vector<std::string_view> lines; // as the user wrote them (any indentation)
    std::vector<int> indents;            // expected spaces in front of each line
};

// Formats the lines with indentation only and checks every line's indentation.
void VerifyIndents(const IndentCase& c, int indentSize = 3) {
    // The loop indexes indents by the position in lines. A row with lists of different length ends
    // here, before anything is read past the end.
    ASSERT_EQ(c.lines.size(), c.indents.size()) << c.name;
    std::string code;
    std::string expected;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        // The expected text needs the line without leading spaces, since its own indentation is
        // added in front. Only spaces are taken off; a leading tab would stay part of the line.
        std::string_view line = c.lines[i];
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        // The break goes before every line but the first, so neither text ends in a line break.
        if (i > 0) {
            code += "\r\n";
            expected += "\r\n";
        }
        // Two extra spaces put each source line at a wrong column for a size of 3. A line expected
        // at 0 therefore passes only if the formatter removes indentation as well as adding it.
        code += "  ";
        code += c.lines[i];
        // The cast needs a number of 0 or more; a negative one in a table would turn into a huge
        // length.
        expected += std::string(static_cast<std::size_t>(c.indents[i]), ' ');
        expected += line;
    }
    SCOPED_TRACE(c.name);
    // The expected text comes first, the source second.
    VerifyFormat(expected, code, IndentOnly(indentSize));
}

// Rows are independent, each a document of its own. CASE stands one level inside SELECT and its
// body one more: with SUB at 0, SELECT is at 3, CASE at 6 and the body at 9. The rest of a
// continued statement stands one level deeper, or two when the statement opens a block: "IF a AND
// _" at 0 puts "b THEN" at 6 and the body at 3. METHOD and PROPERTY open a block in an INTERFACE
// inside a CLASS, but not in an INTERFACE on its own. A closer without an opener leaves the level
// at 0, so later procedures are indented as usual.
const IndentCase kCases[] = {
    {"sub, if/else, select",
     {"SUB Main", "IF a THEN", "x = 1", "ELSE", "x = 2", "END IF", "SELECT CASE y", "CASE 1",
      "z = 1", "CASE ELSE", "z = 2", "END SELECT", "END SUB"},
     {0, 3, 6, 3, 6, 3, 3, 6, 9, 6, 9, 3, 0}},
    {"one-line if opens nothing", {"If x Then y = 1", "z"}, {0, 0}},
    {"if then opens a block", {"If x Then", "z", "End If"}, {0, 3, 0}},
    {"if goto and one-line else", {"if a goto done", "if a then else b", "z"}, {0, 0, 0}},
    {"function assignment",
     {"FUNCTION Foo() AS LONG", "Function = 5", "x", "END FUNCTION"},
     {0, 3, 3, 0}},
    {"declare opens nothing", {"DECLARE SUB Bar()", "x"}, {0, 0}},
    {"type members look like keywords",
     {"TYPE T", "next AS LONG", "case as long", "END TYPE", "x"},
     {0, 3, 3, 0, 0}},
    // The UNION opens nothing inside the TYPE, so its END UNION closes nothing and keeps the level.
    {"union inside type",
     {"x", "TYPE T", "UNION U", "a AS LONG", "END UNION", "END TYPE", "y"},
     {0, 0, 3, 3, 3, 0, 0}},
    {"loop word closes a do", {"DO", "x = 1 : LOOP", "y"}, {0, 0, 0}},
    {"exit loop and iterate loop do not close",
     {"DO", "EXIT LOOP", "ITERATE LOOP", "LOOP"},
     {0, 3, 3, 0}},
    {"case else inside a type", {"TYPE T", "case else x", "y", "END TYPE"}, {0, 0, 3, 0}},
    {"type set is a statement", {"TYPE SET a = b", "x"}, {0, 0}},
    {"an extra end if leaves the level at 0",
     {"END IF", "SUB x", "y", "END SUB", "SUB z", "w", "END SUB"},
     {0, 0, 3, 0, 0, 3, 0}},
    {"label stays flush left", {"SUB a", "x", "ErrHandler:", "y", "END SUB"}, {0, 3, 0, 3, 0}},
    {"single colon and else colon are labels",
     {"SUB a", ":", "else:", "y", "END SUB"},
     {0, 0, 0, 3, 0}},
    {"continuation after a plain statement", {"x = a + _", "b", "c"}, {0, 3, 0}},
    {"continued if opens a block", {"IF a AND _", "b THEN", "x = 1", "END IF"}, {0, 6, 3, 0}},
    {"continued one-line if", {"IF a AND _", "b THEN x = 1", "y"}, {0, 3, 0}},
    {"continued if then on the first line", {"if x then _", "y = 1", "z"}, {0, 3, 0}},
    {"continued for and do one-liners",
     {"FOR i = 1 TO _", "3 : NEXT", "DO _", ": LOOP", "z"},
     {0, 3, 0, 3, 0}},
    {"do loop while and until one-liners",
     {"do : x : loop while a", "do : loop until b", "while a : wend", "while b : loop", "z"},
     {0, 0, 0, 0, 0}},
    {"try blocks",
     {"TRY", "x", "CATCH", "y", "FINALLY", "z", "END TRY", "try : x : end try", "w"},
     {0, 3, 0, 3, 0, 3, 0, 0, 0}},
    {"finally closing on one line", {"TRY", "x", "finally : end try", "w"}, {0, 3, 0, 0}},
    {"conditional compilation; #else is a body line",
     {"#IF %DEF(%X)", "a", "#ELSE", "b", "#ELSEIF 1", "c", "#ENDIF", "d"},
     {0, 3, 3, 3, 0, 3, 0, 0}},
    {"loops",
     {"FOR i = 1 TO 3", "x", "NEXT i", "WHILE a", "y", "WEND", "DO UNTIL b", "z", "LOOP"},
     {0, 3, 0, 0, 3, 0, 0, 3, 0}},
    {"one-line blocks stay level",
     {"sub x : y = 1 : end sub", "function f : end function", "macro m = 1", "type t : end type",
      "z"},
     {0, 0, 0, 0, 0}},
    {"macro, enum, prefix, fastproc, asmdata blocks",
     {"MACRO m", "a", "END MACRO", "ENUM e", "b", "END ENUM", "PREFIX \"x\"", "c", "END PREFIX",
      "prefix = 1", "FASTPROC f", "d", "END FASTPROC", "ASMDATA q", "e", "END ASMDATA", "z"},
     {0, 3, 0, 0, 3, 0, 0, 3, 0, 0, 0, 3, 0, 0, 3, 0, 0}},
    {"callback and thread functions",
     {"CALLBACK FUNCTION cb", "a", "END FUNCTION", "THREAD FUNCTION t(BYVAL p AS LONG) AS LONG",
      "b", "END FUNCTION"},
     {0, 3, 0, 0, 3, 0}},
    {"class with an interface of real methods",
     {"CLASS c", "INSTANCE n AS LONG", "CLASS METHOD Create", "n = 1", "END METHOD", "INTERFACE i",
      "INHERIT IUNKNOWN", "METHOD m", "x", "END METHOD", "PROPERTY GET p AS LONG", "PROPERTY = n",
      "END PROPERTY", "END INTERFACE", "END CLASS", "z"},
     {0, 3, 3, 6, 3, 3, 6, 6, 9, 6, 6, 9, 6, 3, 0, 0}},
    {"interface declaration holds declarations",
     {"INTERFACE i", "INHERIT IUNKNOWN", "METHOD m", "PROPERTY GET p AS LONG", "END INTERFACE",
      "z"},
     {0, 3, 3, 3, 0, 0}},
    {"method and property one-liners, objresult, override",
     {"CLASS c", "method x : end method", "method objresult = 1", "property objresult",
      "OVERRIDE METHOD q", "a", "END METHOD", "OVERRIDE PROPERTY GET r", "b", "END PROPERTY",
      "override property get s : end property", "THREAD METHOD t", "c", "END METHOD", "method = 2",
      "END CLASS"},
     {0, 3, 3, 3, 3, 6, 3, 3, 6, 3, 3, 3, 6, 3, 3, 0}},
    {"end while closes", {"WHILE a", "x", "END WHILE", "y"}, {0, 3, 0, 0}},
    {"comment lines are ordinary", {"SUB a", "' note", "END SUB"}, {0, 3, 0}},
    {"more one-line blocks stay level",
     {"UNION u : a AS LONG : END UNION", "CALLBACK FUNCTION f() : x = 1 : END FUNCTION",
      "THREAD FUNCTION t(BYVAL p AS LONG) AS LONG : END FUNCTION", "FASTPROC f : END FASTPROC",
      "ASMDATA d : DB 1 : END ASMDATA", "INTERFACE i : INHERIT IUNKNOWN : END INTERFACE",
      "PROPERTY GET p AS LONG : PROPERTY = 1 : END PROPERTY", "z"},
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"union block holds members that look like keywords",
     {"UNION u", "next AS LONG", "b AS DWORD", "END UNION", "x"},
     {0, 3, 3, 0, 0}},
    {"one-line loops inside a sub",
     {"SUB a", "FOR i = 1 TO 3 : x = i : NEXT", "DO : x = 1 : LOOP", "WHILE a : LOOP", "y",
      "END SUB"},
     {0, 3, 3, 3, 3, 0}},
    {"elseif",
     {"IF a THEN", "x", "ELSEIF b THEN", "y", "ELSE", "z", "END IF"},
     {0, 3, 0, 3, 0, 3, 0}},
    // The one-line tests find keywords inside longer words: "useelse " holds "else " with
    // "then " after it, so this IF is a one-line IF and its END IF closes nothing: the SUB's
    // body keeps its level.
    {"a word ending in else makes a one-line if",
     {"SUB a", "IF useElse THEN", "x = 1", "END IF", "END SUB"},
     {0, 3, 3, 3, 0}},
    {"continued one-line if ending in goto or else",
     {"IF a _", "GOTO done", "IF a _", "THEN b _", "ELSE c", "z"},
     {0, 3, 0, 3, 3, 0}},
    {"continued do one-liners ending loop while or loop until",
     {"DO _", ": x = 1 : LOOP WHILE a", "DO _", ": x = 1 : LOOP UNTIL b", "z"},
     {0, 3, 0, 3, 0}},
    {"continued for and do that open blocks",
     {"FOR i = 1 TO _", "3", "x", "NEXT", "DO WHILE a AND _", "b", "y", "LOOP"},
     {0, 6, 3, 0, 0, 6, 3, 0}},
    // CLASS METHOD is tested before CLASS: it must not set the class flag, which would make the
    // next INTERFACE hold real METHOD blocks.
    {"class method is no class",
     {"CLASS METHOD m", "x", "END METHOD", "INTERFACE i", "METHOD a", "END INTERFACE", "z"},
     {0, 3, 0, 0, 3, 0, 0}},
};

// Lines with their indentation and whether each is a procedure start, which gets procB blank
// lines in front of it when blank-line management is on.
struct ProcedureCase {
    const char* name;
    std::vector<std::string_view> lines;
    std::vector<int> indents;
    // One character per line, so its length must equal that of lines. The first character has no
    // effect on the expected text, which is why each row begins with a line that is no start.
    std::string_view starts; // 'P' for a procedure start, '.' for any other line
};

// Formats the lines with one blank line before each procedure start and checks the result.
void VerifyProcedureStarts(const ProcedureCase& c) {
    ASSERT_EQ(c.lines.size(), c.indents.size()) << c.name;
    // starts is indexed by line as well, so its length is checked before the loop like that of
    // indents.
    ASSERT_EQ(c.lines.size(), c.starts.size()) << c.name;
    std::string code;
    std::string expected;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        if (i > 0) {
            code += "\r\n";
            expected += "\r\n";
            // The source gets no blank line here, and no row contains an empty line, so an empty
            // line in the output can only come from the formatter. A line wrongly taken for a
            // start, or a start that was missed, makes the texts differ.
            if (c.starts[i] == 'P') expected += "\r\n";
        }
        // The line goes into both texts as it stands, without the trimming VerifyIndents does.
        // Lines of this table must therefore have no leading spaces, or the expected indentation
        // would be too deep.
        code += c.lines[i];
        expected += std::string(static_cast<std::size_t>(c.indents[i]), ' ');
        expected += c.lines[i];
    }
    // IndentOnly supplies the indent size of 3 the tables count with; blank-line management is
    // then switched on again for this check alone.
    FormatOptions options = IndentOnly();
    options.ManageBlankLines = true;
    // One blank line is enough to tell a start from any other line, and it matches the single line
    // break added to the expected text above.
    options.procB = 1;
    SCOPED_TRACE(c.name);
    VerifyFormat(expected, code, options);
}

// The form of a line matters as well as its keyword. FASTPROC and ASMDATA are starts when they
// close on the same line, but not when they open a block; ENUM, PREFIX and #IF are not starts in
// the rows here. "method objresult = 1" is a start, while "method = 2" is an assignment and is
// not. In the last row "SUB b" continues the statement above it: it stands at 3 as a continuation,
// gets no blank line and opens nothing, so END SUB is at 0.
const ProcedureCase kProcedureCases[] = {
    {"one-line blocks are procedure starts",
     {"x", "MACRO m = 1", "TYPE t : a AS LONG : END TYPE", "UNION u : a AS LONG : END UNION",
      "SUB s : END SUB", "FUNCTION f : END FUNCTION",
      "CALLBACK FUNCTION f() : x = 1 : END FUNCTION",
      "THREAD FUNCTION t(BYVAL p AS LONG) AS LONG : END FUNCTION", "FASTPROC f : END FASTPROC",
      "ASMDATA d : DB 1 : END ASMDATA", "INTERFACE i : INHERIT IUNKNOWN : END INTERFACE",
      "PROPERTY GET p AS LONG : PROPERTY = 1 : END PROPERTY", "z"},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     ".PPPPPPPPPPP."},
    {"enum, prefix and multi-line fastproc and asmdata openers are not",
     {"x", "ENUM e", "a", "END ENUM", "PREFIX \"y \"", "b", "END PREFIX", "FASTPROC f", "c",
      "END FASTPROC", "ASMDATA d", "DB 1", "END ASMDATA", "#IF 1", "e", "#ENDIF"},
     {0, 0, 3, 0, 0, 3, 0, 0, 3, 0, 0, 3, 0, 0, 3, 0},
     "................"},
    {"openers of procedures, types and classes are",
     {"x", "MACRO m", "a", "END MACRO", "TYPE t", "a AS LONG", "END TYPE", "UNION u", "a AS LONG",
      "END UNION", "SUB s", "END SUB", "FUNCTION f", "END FUNCTION", "CALLBACK FUNCTION cb",
      "END FUNCTION", "THREAD FUNCTION t", "END FUNCTION"},
     {0, 0, 3, 0, 0, 3, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     ".P..P..P..P.P.P.P."},
    {"class members",
     {"x",
      "CLASS c",
      "CLASS METHOD Create",
      "END METHOD",
      "OVERRIDE METHOD q",
      "END METHOD",
      "method x : end method",
      "method objresult = 1",
      "property objresult",
      "OVERRIDE PROPERTY GET r",
      "END PROPERTY",
      "override property get s : end property",
      "THREAD METHOD t",
      "END METHOD",
      "method = 2",
      "property = 3",
      "INTERFACE i",
      "METHOD m",
      "END METHOD",
      "PROPERTY GET p",
      "END PROPERTY",
      "END INTERFACE",
      "END CLASS"},
     {0, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 6, 6, 6, 6, 3, 0},
     ".PP.P.PPPP.PP...PP.P..."},
    {"interface declarations",
     {"x", "INTERFACE i", "INHERIT IUNKNOWN", "METHOD m", "PROPERTY GET p AS LONG", "END INTERFACE",
      "z"},
     {0, 0, 3, 3, 3, 0, 0},
     ".P.PP.."},
    {"statements and control blocks are not",
     {"x",
      "IF a THEN b = 1",
      "IF a GOTO c",
      "IF useElse THEN",
      "FOR i = 1 TO 3 : NEXT",
      "DO : LOOP",
      "DO : LOOP WHILE a",
      "DO : LOOP UNTIL a",
      "WHILE a : WEND",
      "WHILE a : LOOP",
      "TRY : x : END TRY",
      "IF a AND _",
      "b THEN",
      "END IF",
      "IF a _",
      "GOTO c",
      "FOR i = 1 TO _",
      "3 : NEXT",
      "DO _",
      ": LOOP",
      "IF a THEN",
      "ELSEIF b THEN",
      "ELSE",
      "END IF",
      "#IF 1",
      "#ELSEIF 2",
      "#ENDIF",
      "FOR i = 1 TO 3",
      "NEXT",
      "DO",
      "LOOP",
      "DO",
      "x = 1 : LOOP",
      "WHILE a",
      "WEND",
      "WHILE a",
      "END WHILE",
      "SELECT CASE a",
      "CASE 1",
      "CASE ELSE",
      "END SELECT",
      "TRY",
      "CATCH",
      "FINALLY",
      "END TRY",
      "TRY",
      "FINALLY : END TRY",
      "prefix = 1",
      "TYPE T",
      "case else x",
      "END TYPE"},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 3, 0, 3, 0, 3, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     "................................................P.."},
    {"labels and continuation lines are not",
     {"x = a + _", "SUB b", "c:", "END SUB"},
     {0, 3, 0, 0},
     "...."},
};

// A failed length check leaves only VerifyIndents, so the remaining rows still run.
TEST(IndentRules, Table) {
    for (const auto& c : kCases) VerifyIndents(c);
}

// Indentation is compared here too, with blank lines managed, so adding blank lines must not
// disturb the levels.
TEST(IndentRules, ProcedureStarts) {
    for (const auto& c : kProcedureCases) VerifyProcedureStarts(c);
}

// Nesting adds nothing when a level is 0 spaces wide: c is two levels deep and lands at 2 * 0 = 0.
// The two spaces VerifyIndents puts in front of each line still have to go.
TEST(IndentRules, IndentSizeZeroWritesFlushLeft) {
    VerifyIndents({"flush", {"SUB a", "IF b THEN", "c", "END IF", "END SUB"}, {0, 0, 0, 0, 0}}, 0);
}

// At one level, c would need -4 spaces. No text has such an indentation, so the expected result is
// the same as for size 0: every line flush left.
TEST(IndentRules, NegativeIndentSizeActsAsZero) {
    VerifyIndents({"negative", {"SUB a", "c", "END SUB"}, {0, 0, 0}}, -4);
}

// Inside the SUB the IF stands at 3. Its second line gets two more levels, 3 + 2 * 3 = 9, while
// the body gets one, 3 + 3 = 6, so the rest of the condition stays apart from the first statement
// of the block. END IF returns to 3.
TEST(IndentRules, ContinuationAfterOpeningIfStandsTwoLevelsDeeper) {
    VerifyIndents({"nested",
                   {"SUB a", "if a and _", "b then", "c", "end if", "END SUB"},
                   {0, 3, 9, 6, 3, 0}});
}

} // namespace
