// --structure: compiler-style reports of unbalanced blocks and the exit status.
#include "RunTool.h"

#include <gtest/gtest.h>

namespace {

TEST(CliStructure, ReportsAsFileLineMessageAndExitsOneWhenAnyFileHasAReport) {
    TempDir dir;
    dir.Write("src/good.bas", "SUB a\nIF x THEN\ny = 1\nEND IF\nEND SUB\n");
    dir.Write("src/loop.bas", "SUB a\nIF x THEN FOR i = 1 TO 3\nPRINT i\nNEXT\nEND SUB\n");
    dir.Write("src/open.inc", "SUB a\r\nDO\r\nEND SUB\r\n");

    const ToolRun good = RunTool({"--structure", "src/good.bas"}, {}, dir.path());
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.out, "");
    EXPECT_EQ(good.err, "");

    const ToolRun all = RunTool({"--structure", "src"}, {}, dir.path());
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_EQ(all.out, "src/loop.bas:4: NEXT at line 4 closes nothing the formatter saw open; a "
                       "FOR after the THEN of a one-line IF is not seen as an opener\n"
                       "src/open.inc:2: DO at line 2 is still open at the END SUB of line 3, "
                       "which belongs to the SUB of line 1\n");
    // Nothing is formatted or written.
    EXPECT_EQ(ReadBytes(dir.path() / "src/open.inc"), "SUB a\r\nDO\r\nEND SUB\r\n");
}

TEST(CliStructure, StandardInputAndUnreadablePaths) {
    const ToolRun in = RunTool({"--structure", "--stdin-filename", "main.bas"}, "NEXT\n");
    EXPECT_EQ(in.exitCode, 1);
    // rfind with position 0 tests for a prefix. The name given by --stdin-filename stands where a
    // path would.
    EXPECT_EQ(in.out.rfind("main.bas:1: NEXT at line 1 closes nothing", 0), 0u) << in.out;

    const ToolRun missing = RunTool({"--structure", "/nonexistent/a.bas"});
    EXPECT_EQ(missing.exitCode, 2);
    // Only the start is compared, as the rest is the system's error text.
    EXPECT_EQ(missing.err.rfind("zorvane-format: /nonexistent/a.bas: ", 0), 0u) << missing.err;

    // The two modes exclude each other, whatever the input holds.
    EXPECT_EQ(RunTool({"--structure", "--check"}, "x\n").exitCode, 2) << "a usage error";
}

} // namespace
