// --lines A:B: only those lines are formatted, in context; every other byte stays.
#include "RunTool.h"

#include <gtest/gtest.h>

namespace {

TEST(CliLines, FormatsOnlyTheRange) {
    struct Case {
        std::string range, input, expected;
    };
    const Case cases[] = {
        // In context: lines inside a SUB get the SUB body's indentation.
        {"2:3", "SUB a\n  x=1\n    y=2\n  z=3\nEND SUB\n",
         "SUB a\n   x=1\n   y=2\n  z=3\nEND SUB\n"},
        {"3:3", "SUB a\nIF x THEN\ny=1\nEND IF\nEND SUB\n",
         "SUB a\nIF x THEN\n      y=1\nEND IF\nEND SUB\n"},
        // A range that starts inside a continued statement continues it.
        {"2:2", "x = a + _\nb\n", "x = a + _\n   b\n"},
        {"1:1", "  a\n  b\n", "a\n  b\n"},
        // The line break after the range is not part of it.
        {"2:2", "  a\n  b\n  c", "  a\nb\n  c"},
        // The range ends at the last line when B is larger.
        {"2:99", "  a\n  b\n  c", "  a\nb\nc"},
        // Nothing there, nothing to do.
        {"5:9", "  a\n  b\n", "  a\n  b\n"},
        {"2:2", "  a\n\n  b\n", "  a\n\n  b\n"},
        // Lines joined inside the range take the whole input's line ending (CR LF here, though
        // the range itself holds only LF).
        {"2:3", "x\r\n  a\n  b\nc", "x\r\na\r\nb\nc"},
        // Dropping the range's trailing blank lines at the very end keeps the final line break.
        {"1:3", "  a\n\n", "a\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool({"--lines", c.range}, c.input);
        EXPECT_EQ(run.exitCode, 0) << c.range << " " << c.input;
        EXPECT_EQ(run.out, c.expected) << c.range << " " << c.input;
    }
}

TEST(CliLines, CheckLooksOnlyAtTheRange) {
    const std::string input = "  a\nb\n";
    EXPECT_EQ(RunTool({"--check", "--lines", "2:2"}, input).exitCode, 0);
    EXPECT_EQ(RunTool({"--check", "--lines", "1:2"}, input).exitCode, 1);
}

TEST(CliLines, MalformedRangesAreUsageErrors) {
    for (const std::string range : {"0:2", "3:2", "a:b", "4", "1:", ":3", "-1:2", "1:2:3"}) {
        const ToolRun run = RunTool({"--lines", range}, "x\n");
        EXPECT_EQ(run.exitCode, 2) << range;
        EXPECT_EQ(run.out, "") << range;
        EXPECT_NE(run.err.find("--lines"), std::string::npos) << range;
    }
}

} // namespace
