// The first error of a compile log with its file, line and column.
#include "tools/CompileError.h"

#include <gtest/gtest.h>

namespace {

// Feeds whole compiler logs to FirstCompileError and compares the parsed fields one by one with a
// table, then turns the same result into the sentence shown to the user with CompileErrorText.
// Each row holds a log, whether an error with a place is expected in it, the expected fields and
// the sentence. Rows that expect nothing leave the last two at their defaults, which are not
// looked at.
struct Case {
    const char* name;
    const char* log;
    bool found;
    CompileError expected = {};
    const char* said = "";
};

TEST(CompileError, TheFirstPlacedErrorOfTheLog) {
    const Case cases[] = {
        {"the compiler's own lines",
         "PowerBASIC for Windows\r\nError 516 in C:\\PB\\tempfiles\\zorvane_temp.bas(12:005):  "
         "Variable expected\r\nLine 12: x = = 3\r\n",
         true,
         {"516", "C:\\PB\\tempfiles\\zorvane_temp.bas", true, 12, 5, "Variable expected"},
         "Error 516 in line 12: Variable expected"},
        {"the text on the Line line when the place has none",
         "Error 426 in C:\\PB\\tempfiles\\ZORVANE_TEMP.BAS(3:1):\r\nLine 3:  Syntax error\r\n",
         true,
         {"426", "C:\\PB\\tempfiles\\ZORVANE_TEMP.BAS", true, 3, 1, "Syntax error"},
         "Error 426 in line 3: Syntax error"},
        {"letter case, spaces and no column",
         "error 477 IN  c:\\pb\\zorvane_temp.bas ( 40 ) : Missing declaration\n",
         true,
         {"477", "c:\\pb\\zorvane_temp.bas", true, 40, 0, "Missing declaration"},
         "Error 477 in line 40: Missing declaration"},
        {"a folder name with parentheses",
         "Error 519 in C:\\Program Files (x86)\\PB\\zorvane_temp.bas(7:3): Missing END\r\n",
         true,
         {"519", "C:\\Program Files (x86)\\PB\\zorvane_temp.bas", true, 7, 3, "Missing END"},
         "Error 519 in line 7: Missing END"},
        {"an #INCLUDE file is named",
         "Error 426 in C:\\PBWIN10\\WINAPI\\WIN32API.INC(2051:12): Syntax error\r\n"
         "Error 516 in C:\\PB\\tempfiles\\zorvane_temp.bas(9:1): later\r\n",
         true,
         {"426", "C:\\PBWIN10\\WINAPI\\WIN32API.INC", false, 2051, 12, "Syntax error"},
         "Error 426 in WIN32API.INC line 2051: Syntax error"},
        {"an error without a place", "COMPILE ERROR 519\r\nError 426 in line 3\r\n", false},
        {"no error at all", "Compile succeeded\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = FirstCompileError(c.log, "zorvane_temp.bas");
        // Must stop the test on a mismatch, since the lines below dereference the result.
        ASSERT_EQ(error.has_value(), c.found);
        if (!error) continue;
        EXPECT_EQ(error->number, c.expected.number);
        EXPECT_EQ(error->file, c.expected.file);
        EXPECT_EQ(error->inSource, c.expected.inSource);
        EXPECT_EQ(error->line, c.expected.line);
        EXPECT_EQ(error->column, c.expected.column);
        EXPECT_EQ(error->text, c.expected.text);
        EXPECT_EQ(CompileErrorText(*error), c.said);
    }
}

} // namespace
