// Formatting options, --settings, usage errors, --help and --version.
#include "RunTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the tool as its own process and judges it by exit code, standard output and standard error.
// Option values are followed from the command line or a settings file into the formatted text, and
// values that cannot be used must end in exit code 2 with a message. The tests share no state, so
// their order does not matter. The last one takes its cases from the folder ZORVANE_GOLDEN_DIR, so
// a pair added there is tested without a change here.
TEST(CliOptions, FormattingOptionsReachTheEngine) {
    struct Case {
        std::vector<std::string> args;
        std::string input, expected;
    };
    // The first row passes no option and so pins defaults: an indent of 3 and a space after the
    // comment sign. The limit of --max-blank counts blank lines, not line breaks: four breaks
    // after x=1 are three blank lines, and a limit of 2 leaves three breaks.
    const Case cases[] = {
        {{}, "SUB a\nx=1 'c\nEND SUB\n", "SUB a\n   x=1 ' c\nEND SUB\n"},
        {{"--indent-size", "2"}, "SUB a\nx=1\nEND SUB\n", "SUB a\n  x=1\nEND SUB\n"},
        {{"--indent-size", "0"}, "SUB a\n  x=1\nEND SUB\n", "SUB a\nx=1\nEND SUB\n"},
        {{"--standardize-comments", "no"}, "x=1 'c\n", "x=1 'c\n"},
        {{"--comment-pad", "3"}, "x=1 'c\n", "x=1 '   c\n"},
        {{"--max-blank", "0"}, "x=1\n\n\ny=2\n", "x=1\ny=2\n"},
        {{"--max-blank", "2"}, "x=1\n\n\n\ny=2\n", "x=1\n\n\ny=2\n"},
        {{"--manage-blank-lines", "no"}, "x=1\n\n\n\ny=2\n", "x=1\n\n\n\ny=2\n"},
        {{"--proc-blank", "1"}, "x=1\nSUB a\nEND SUB\n", "x=1\n\nSUB a\nEND SUB\n"},
        {{"--proc-blank", "0"}, "x=1\n\nSUB a\nEND SUB\n", "x=1\nSUB a\nEND SUB\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args, c.input);
        EXPECT_EQ(run.exitCode, 0) << c.input;
        EXPECT_EQ(run.out, c.expected) << c.input;
    }
}

TEST(CliOptions, SettingsFileFillsWhatTheCommandLineLeavesOut) {
    TempDir dir;
    // Each key shows in the result below: IndentSize=5 as five spaces, StdComment=0 as the
    // untouched 'c, and maxB=0 as the loss of both blank lines before y=2.
    dir.Write("z.ini", "[All]\r\nIndentSize=5\r\nStdComment=0\r\nmaxB=0\r\n");
    const std::string input = "SUB a\nx=1 'c\n\n\ny=2\nEND SUB\n";
    const ToolRun fromFile = RunTool({"--settings", "z.ini"}, input, dir.path());
    EXPECT_EQ(fromFile.exitCode, 0);
    EXPECT_EQ(fromFile.out, "SUB a\n     x=1 'c\n     y=2\nEND SUB\n");

    // Only two of the three keys are overridden. The blank lines still go, so the file is merged
    // key by key and not dropped once an option is given.
    const ToolRun overridden =
        RunTool({"--settings", "z.ini", "--indent-size", "1", "--standardize-comments", "yes"},
                input, dir.path());
    EXPECT_EQ(overridden.out, "SUB a\n x=1 ' c\n y=2\nEND SUB\n");
}

TEST(CliOptions, UnusableSettingsFileIsAnError) {
    TempDir dir;
    dir.Write("huge.ini", "[All]\nIndentSize=100000\n");
    const ToolRun missing = RunTool({"--settings", "none.ini"}, "x\n", dir.path());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.out, "");
    // With start position 0, rfind can match only at the very beginning, which makes this a
    // starts-with test that leaves the reason after the file name open.
    EXPECT_EQ(missing.err.rfind("zorvane-format: none.ini: ", 0), 0u) << missing.err;

    const ToolRun huge = RunTool({"--settings", "huge.ini"}, "x\n", dir.path());
    EXPECT_EQ(huge.exitCode, 2);
    // This file can be read, so the message must also name the key whose value is refused.
    EXPECT_EQ(huge.err.rfind("zorvane-format: huge.ini: IndentSize", 0), 0u) << huge.err;
}

TEST(CliOptions, BadOptionsAreUsageErrors) {
    // Each list needs at least one element, because the checks print args[0]. The value 1 is
    // refused for a yes or no option, although a settings file writes that switch as 0 or 1.
    const std::vector<std::vector<std::string>> cases = {
        {"--indent-size", "-1"},
        {"--indent-size", "x"},
        {"--max-blank", "101"},
        {"--proc-blank", "1.5"},
        {"--comment-pad", ""},
        {"--manage-blank-lines", "maybe"},
        {"--standardize-comments", "1"},
        {"-j", "0"},
        {"--check", "--diff"},
        {"-i", "--check", "a.bas"},
        {"--no-such-option"},
        {"--indent-size"},
    };
    for (const auto& args : cases) {
        const ToolRun run = RunTool(args, "x\n");
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
        EXPECT_FALSE(run.err.empty()) << args[0];
    }
}

// Every number out of range, however large, gets one message: the option and its range.
TEST(CliOptions, NumbersOutOfRangeNameTheOptionAndTheRange) {
    const std::string lineRange = "1 to 18446744073709551615";
    struct Case {
        std::string option, value, named, number, range;
    };
    // Some values would pass if they were cut to 64 bits: 18446744073709551617 is 2^64 + 1 and
    // would become 1, a legal job count, and 18446744073709551616 would become 0, a legal
    // --max-blank. When both ends of a line range are bad, the first is named; 2:0 is reported for
    // its 0, not for running backwards.
    const Case cases[] = {
        {"--lines", "1:18446744073709551616", "--lines", "18446744073709551616", lineRange},
        {"--lines", "18446744073709551616:18446744073709551617", "--lines", "18446744073709551616",
         lineRange},
        {"--lines", "1:99999999999999999999999", "--lines", "99999999999999999999999", lineRange},
        {"--lines", "0:2", "--lines", "0", lineRange},
        {"--lines", "-1:2", "--lines", "-1", lineRange},
        {"--lines", "2:0", "--lines", "0", lineRange},
        {"--indent-size", "101", "--indent-size", "101", "0 to 100"},
        {"--max-blank", "18446744073709551616", "--max-blank", "18446744073709551616", "0 to 100"},
        {"--comment-pad", "-1", "--comment-pad", "-1", "0 to 100"},
        {"-j", "18446744073709551617", "--jobs", "18446744073709551617", "1 to 1024"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool({c.option, c.value}, "x\n");
        EXPECT_EQ(run.exitCode, 2) << c.value;
        EXPECT_EQ(run.out, "") << c.value;
        // The whole text is compared, so the number must come back digit for digit, even when it
        // fits no 64-bit type, and -j must appear under its long name.
        EXPECT_EQ(run.err, c.named + ": Value " + c.number + " not in range " + c.range +
                               "\nRun with --help for more information.\n");
    }
    // The upper limit itself is accepted and reaches past the one-line input without an error.
    EXPECT_EQ(RunTool({"--lines", "1:18446744073709551615"}, "  x\n").out, "x\n");
}

TEST(CliOptions, HelpAndVersion) {
    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "zorvane-format 3.3\n");

    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Only fragments are looked for, so the text around them may change, but a line break put
    // inside one of them fails the test.
    for (const char* text :
         {"--in-place", "--lines A:B", "Final line break", "Exit status", "in context",
          "--structure", "--no-config", "--stdin-filename", ".zorvane.ini", "zorvane-format: off",
          "--lsp", "tab size does not change the indent size"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

} // namespace

// A golden pair's NAME.ini holds its options as the tool reads them: --settings NAME.ini gives
// the golden (with the final line break the tool keeps), and no NAME.ini means the defaults.
TEST(CliOptions, GoldenPairsFormatAlikeWithTheirSettingsFile) {
    namespace fs = std::filesystem;
    const TempDir dir; // no .zorvane.ini on the way
    int withSettings = 0;
    for (const auto& entry : fs::directory_iterator(ZORVANE_GOLDEN_DIR)) {
        if (entry.path().extension() != ".input") continue;
        SCOPED_TRACE(entry.path().filename().string());
        // replace_extension changes the path it is called on, so it works on a copy of the entry's
        // path.
        const fs::path ini = fs::path(entry.path()).replace_extension(".ini");
        std::vector<std::string> args{"--no-config"};
        if (fs::exists(ini)) {
            // This replaces --no-config instead of adding to it. The tool runs in the temporary
            // folder, so the path must be absolute to be found from there.
            args = {"--settings", ini.string()};
            ++withSettings;
        }
        std::string expected = ReadBytes(fs::path(entry.path()).replace_extension(".golden"));
        // A golden may lack the final line break that the tool writes. One CR LF anywhere in it
        // selects that ending: "a\r\nb" is expected as "a\r\nb\r\n".
        if (!expected.ends_with('\n'))
            expected += expected.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        const ToolRun run = RunTool(args, ReadBytes(entry.path()), dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, expected);
    }
    // Without this check the test would also pass on an empty folder or one where no .ini matches
    // an input.
    EXPECT_GT(withSettings, 0) << "no golden pair with a settings file";
}
