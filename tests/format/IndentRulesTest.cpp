#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/format/FormatTestSupport.h"

namespace {

struct IndentCase {
    const char* name;
    std::vector<std::string_view> lines; // as the user wrote them (any indentation)
    std::vector<int> indents;            // expected spaces in front of each line
};

// Formats the lines with indentation only and checks every line's indentation.
void VerifyIndents(const IndentCase& c, int indentSize = 3) {
    ASSERT_EQ(c.lines.size(), c.indents.size()) << c.name;
    std::string code;
    std::string expected;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        std::string_view line = c.lines[i];
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (i > 0) {
            code += "\r\n";
            expected += "\r\n";
        }
        code += "  ";
        code += c.lines[i];
        expected += std::string(static_cast<std::size_t>(c.indents[i]), ' ');
        expected += line;
    }
    SCOPED_TRACE(c.name);
    VerifyFormat(expected, code, IndentOnly(indentSize));
}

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
    {"union inside type",
     {"x", "TYPE T", "UNION U", "a AS LONG", "END UNION", "END TYPE", "y"},
     {0, 0, 3, 3, 0, 0, 0}},
    {"loop word closes a do", {"DO", "x = 1 : LOOP", "y"}, {0, 0, 0}},
    {"exit loop and iterate loop do not close",
     {"DO", "EXIT LOOP", "ITERATE LOOP", "LOOP"},
     {0, 3, 3, 0}},
    {"case else inside a type", {"TYPE T", "case else x", "y", "END TYPE"}, {0, 0, 3, 0}},
    {"type set is a statement", {"TYPE SET a = b", "x"}, {0, 0}},
    {"extra end if makes the level negative",
     {"END IF", "SUB x", "y", "END SUB", "SUB z", "w", "END SUB"},
     {0, 0, 0, 0, 0, 0, 0}},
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
};

TEST(IndentRules, Table) {
    for (const auto& c : kCases) VerifyIndents(c);
}

TEST(IndentRules, IndentSizeZeroWritesFlushLeft) {
    VerifyIndents({"flush", {"SUB a", "IF b THEN", "c", "END IF", "END SUB"}, {0, 0, 0, 0, 0}}, 0);
}

TEST(IndentRules, NegativeIndentSizeActsAsZero) {
    VerifyIndents({"negative", {"SUB a", "c", "END SUB"}, {0, 0, 0}}, -4);
}

TEST(IndentRules, ContinuationAfterOpeningIfStandsTwoLevelsDeeper) {
    VerifyIndents({"nested",
                   {"SUB a", "if a and _", "b then", "c", "end if", "END SUB"},
                   {0, 3, 9, 6, 3, 0}});
}

} // namespace
