// Comment text is the programmer's: the comment pad is a minimum, blanks and TABs after the
// apostrophe or REM stay, so commented-out code and tables aligned in comments keep their columns.
#include <gtest/gtest.h>

#include "tests/format/FormatTestSupport.h"

namespace {

struct CommentCase {
    std::string_view name;
    std::string input;
    std::string expected;
};

FormatOptions Pad(int pad, bool standardize = true) {
    FormatOptions o;
    o.CommentPad = pad;
    o.StdComment = standardize;
    return o;
}

TEST(CommentText, ProgramsKeepTheirComments) {
    // Commented-out code with its own indentation, inside a procedure that is badly indented.
    const std::string commentedOut =
        Join({"SUB Tick()", "'   IF x THEN", "'      y = 1", "'   END IF", "x = x + 1", "END SUB"});
    const std::string commentedOutDone = Join({"SUB Tick()", "   '   IF x THEN", "   '      y = 1",
                                               "   '   END IF", "   x = x + 1", "END SUB"});
    // A table of values aligned with blanks and TABs, and a trailing comment aligned with TABs.
    const std::string table =
        Join({"' Key    Value   Meaning", "' ---    -----   -------", "'\tF1\t&H70\thelp",
              "'\tF2\t&H71\tsave", "%VK_F1 = &H70\t\t'\tF1\tkey"});
    const std::string tableDone =
        Join({"' Key    Value   Meaning", "' ---    -----   -------", "'\tF1\t&H70\thelp",
              "'\tF2\t&H71\tsave", "%VK_F1 = &H70  '\tF1\tkey"});
    const CommentCase cases[] = {
        {"commented-out code", commentedOut, commentedOutDone},
        {"a table aligned with blanks and TABs", table, tableDone},
        {"REM with TABs", Join({"SUB a", "REM\tx\tthe column", "x = 1 : REM\tset\tit", "END SUB"}),
         Join({"SUB a", "   REM\tx\tthe column", "   x = 1 : REM\tset\tit", "END SUB"})},
        {"an empty comment", Join({"SUB a", "'", "x = 1 '", "'   ", "END SUB"}),
         Join({"SUB a", "   '", "   x = 1 '", "   '", "END SUB"})},
        {"text without a blank gets the pad", Join({"'note", "x = 1  'set x"}),
         Join({"' note", "x = 1  ' set x"})},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.name);
        VerifyFormat(c.expected, c.input);
    }
}

TEST(CommentText, ThePadIsAMinimum) {
    const std::string code = Join({"'a", "' b", "'   c", "'\td", "x = 1 '  e"});
    VerifyFormat(Join({"'a", "' b", "'   c", "'\td", "x = 1 '  e"}), code, Pad(0));
    VerifyFormat(Join({"'  a", "'  b", "'   c", "'\td", "x = 1 '  e"}), code, Pad(2));
    VerifyFormat(Join({"'    a", "'    b", "'    c", "'\td", "x = 1 '    e"}), code, Pad(4));
}

TEST(CommentText, StandardisationOffKeepsEveryByteOfTheComment) {
    // TABs in comment text stay; TABs in code outside strings become spaces as ever.
    VerifyFormat(Join({"SUB a", "   x = 1 '\tone", "   y = \"\t\" 'a\tb", "   REM\tc", "END SUB"}),
                 Join({"SUB a", "\tx\t= 1 '\tone", "y =\t\"\t\" 'a\tb", "  REM\tc", "END SUB"}),
                 Pad(1, false));
}

} // namespace
