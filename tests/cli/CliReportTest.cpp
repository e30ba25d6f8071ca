// --check and --diff: report what would change, change nothing.
#include "RunTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Inside a SUB a line is indented by three spaces, so the two texts differ in the x=1 line alone:
// kSub is a text that has to change, kSubFormatted one that must not.
const std::string kSub = "SUB a\nx=1\nEND SUB\n";
const std::string kSubFormatted = "SUB a\n   x=1\nEND SUB\n";

TEST(CliCheck, ListsFilesThatWouldChange) {
    TempDir dir;
    dir.Write("src/bad.bas", kSub);
    dir.Write("src/good.bas", kSubFormatted);
    dir.Write("src/worse.inc", "  x=1\n");
    const ToolRun run = RunTool({"--check", "src"}, {}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    // The whole output is compared, so the paths must come in this order, relative to the working
    // directory, with good.bas left out.
    EXPECT_EQ(run.out, "src/bad.bas\nsrc/worse.inc\n");
    EXPECT_EQ(ReadBytes(dir.path() / "src/bad.bas"), kSub);

    const ToolRun clean = RunTool({"--check", "src/good.bas"}, {}, dir.path());
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, "");
}

TEST(CliCheck, ErrorsWinOverChanges) {
    TempDir dir;
    dir.Write("bad.bas", kSub);
    const ToolRun run = RunTool({"--check", "bad.bas", "missing.bas"}, {}, dir.path());
    // The missing file does not keep bad.bas from being listed; status 2 replaces the 1 that the
    // change alone would give.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "bad.bas\n");
    EXPECT_EQ(run.err, "zorvane-format: missing.bas: No such file or directory\n");
}

TEST(CliCheck, StandardInputIsNamed) {
    const ToolRun run = RunTool({"--check"}, kSub);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "<stdin>\n");
}

TEST(CliDiff, PrintsAUnifiedDiffNamingThePath) {
    TempDir dir;
    dir.Write("a.bas", kSub);
    const ToolRun run = RunTool({"--diff", "a.bas"}, {}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "--- a.bas\n+++ a.bas\n@@ -1,3 +1,3 @@\n SUB a\n-x=1\n+   x=1\n END SUB\n");
    EXPECT_EQ(ReadBytes(dir.path() / "a.bas"), kSub);

    const ToolRun clean = RunTool({"--diff", "-"}, kSubFormatted);
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, "");
}

TEST(CliDiff, MarksALastLineWithoutLineBreak) {
    const ToolRun run = RunTool({"--diff"}, "  x=1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "--- <stdin>\n+++ <stdin>\n@@ -1 +1 @@\n-  x=1\n\\ No newline at end of "
                       "file\n+x=1\n\\ No newline at end of file\n");
}

// The diff is only right if patch turns the file into the formatted text: separate hunks,
// context at both ends, CR LF lines, removed trailing blank lines, a last line without break,
// and every golden input, whose blank lines come and go around changed lines.
TEST(CliDiff, PatchAppliesItToGiveTheFormattedText) {
    if (std::system("patch --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no patch";
    std::string crlf;
    // Each block has 12 lines: SUB, eight body lines, END SUB and two blank ones. Body line n of
    // block n lacks its indentation, so the wrong lines stand at 2, 15, 28 and so on, 13 apart.
    for (int block = 0; block < 6; ++block) {
        crlf += "SUB s" + std::to_string(block) + "\r\n";
        for (int line = 0; line < 8; ++line)
            crlf += (line == block ? "x=" : "   y=") + std::to_string(line) + "\r\n";
        crlf += "END SUB\r\n\r\n\r\n";
    }
    std::vector<std::string> inputs = {
        crlf,
        "  a\nb\nc\nd\ne\nf\ng\nh\ni\n  j\nk\n\n\n\n",
        "SUB a\nx=1\nEND SUB\n\n\n  ' the end",
    };
    for (const auto& entry : std::filesystem::directory_iterator(ZORVANE_GOLDEN_DIR))
        if (entry.path().extension() == ".input") inputs.push_back(ReadBytes(entry.path()));
    // Three inputs are built in above, so this asks for at least two golden ones; a folder without
    // them fails here.
    ASSERT_GT(inputs.size(), 4u);
    for (const auto& input : inputs) {
        TempDir dir;
        const auto file = dir.Write("f.bas", input);
        // Without options the tool prints the formatted text, which serves as the expected result
        // of patching.
        const ToolRun formatted = RunTool({"f.bas"}, {}, dir.path());
        const ToolRun diff = RunTool({"--diff", "f.bas"}, {}, dir.path());
        // Status 1 is demanded of each input, so a golden input that is already formatted would
        // end the test here.
        ASSERT_EQ(diff.exitCode, 1);
        dir.Write("f.diff", diff.out);
        // -p0 takes the name f.bas as the diff gives it, and --binary keeps patch from touching
        // the CR LF line ends.
        const std::string command = "cd '" + dir.path().string() +
                                    "' && patch --quiet --binary -p0 < f.diff >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << diff.out;
        EXPECT_EQ(ReadBytes(file), formatted.out) << diff.out;
    }
}

} // namespace
