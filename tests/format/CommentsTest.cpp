#include <gtest/gtest.h>

#include "format/Comments.h"

namespace {

struct CommentCase {
    std::string_view line;
    int pad;
    std::string_view expected;
};

TEST(StandardizeComment, Table) {
    const CommentCase cases[] = {
        {"x = 1    '   note  ", 1, "x = 1    '   note"}, // more blanks than the pad: kept
        {"'comment", 1, "' comment"},
        {"   ''old comment", 1, "   ' 'old comment"},
        {"s = \"it's\" 'c", 1, "s = \"it's\" ' c"},
        {"x = 1 '", 1, "x = 1 '"}, // no comment text: no pad after the apostrophe
        {"'   ", 3, "'"},
        {"''", 1, "' '"},
        {"REM note", 1, "REM note"},
        {"REM PowerBasic's way", 1, "REM PowerBasic's way"},
        {"  x = 1 :  rem it's  ", 1, "  x = 1 :  rem it's  "},
        {"REMARK it's", 1, "REMARK it' s"},
        {"'REM it's", 1, "' REM it's"},
        {"'   note", 0, "'   note"},
        {"'   note", -3, "'   note"},
        {"'note", 0, "'note"},
        {"' note", 3, "'   note"}, // fewer blanks than the pad: spaces up to it
        {"'  note", 2, "'  note"},
        {"'\tnote", 3, "'\tnote"}, // a TAB is kept as it is
        {"' \tnote", 3, "' \tnote"},
        {"'a\tb\t ", 1, "' a\tb"},           // TABs inside the text stay, trailing blanks go
        {"'      y = 1", 1, "'      y = 1"}, // commented-out code keeps its indentation
        {"x = 1", 1, "x = 1"},
        {"print \"a'b", 1, "print \"a'b"}, // unterminated literal: no comment
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, StandardizeComment(c.line, c.pad)) << c.line;
}

} // namespace

namespace {

struct RemCase {
    std::string_view line;
    std::size_t expected;
};

TEST(FindRemComment, TheWordRemStartingAStatementOutsideStrings) {
    constexpr std::size_t none = std::string_view::npos;
    const RemCase cases[] = {
        {"REM it's", 0},
        {"rem it's", 0},
        {"  Rem\tit's", 2},
        {"REM", 0},
        {"x = 1:REM it's", 6},
        {"x = 1 :   REM it's", 10},
        {"a: b: rem c", 6},
        {"REMARK it's", none},         // part of a longer word
        {"PREM it's", none},           // REM inside a word
        {"x = REM it's", none},        // not at the start of a statement
        {"REM'x", none},               // followed by neither a blank nor the end of the line
        {"' REM it's", none},          // comment text of an apostrophe comment
        {"x = 1 ' : REM it's", none},  // likewise
        {"PRINT \"a:REM b's\"", none}, // inside a string
        {"PRINT \"a\": REM b's", 11},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, FindRemComment(c.line)) << c.line;
}

} // namespace
