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
        {"x = 1    '   note  ", 1, "x = 1    ' note"},
        {"'comment", 1, "' comment"},
        {"   ''old comment", 1, "   ' 'old comment"},
        {"s = \"it's\" 'c", 1, "s = \"it's\" ' c"},
        {"x = 1 '", 1, "x = 1 ' "},
        {"REM note", 1, "REM note"},
        {"'   note", 0, "'note"},
        {"'   note", -3, "'note"},
        {"x = 1", 1, "x = 1"},
        {"print \"a'b", 1, "print \"a'b"}, // unterminated literal: no comment
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, StandardizeComment(c.line, c.pad)) << c.line;
}

} // namespace
