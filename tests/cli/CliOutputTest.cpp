// Standard output that cannot be written: every mode says so once and fails.
#include "RunTool.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Sends the tool's standard output to /dev/full, a device that refuses every write for lack of
// space, and checks how the tool ends. Modes that have something to print must exit with 2 and
// give the reason on standard error, and so must the language server. A last test covers the
// opposite case, where nothing is printed and so nothing fails. Where the device is missing, the
// tests are skipped.
const std::string kFull = "/dev/full";
const std::string kFullMessage =
    "zorvane-format: cannot write to standard output: No space left on device\n";

struct OutputCase {
    const char* name;
    std::vector<std::string> args;
    std::string input; // standard input
};

// Builds one framed request for the server. Content-Length counts the bytes of the body alone,
// without the header or the blank line, so it is computed from the body.
std::string Initialize() {
    const std::string body =
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})";
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(CliOutput, AFullStandardOutputIsAnErrorInEveryMode) {
    if (access(kFull.c_str(), W_OK) != 0) GTEST_SKIP() << kFull << " is not there";
    TempDir dir;
    dir.Write("a.bas", "SUB a\nx=1\nEND SUB\n");
    dir.Write("b.bas", "SUB b\ny=1\nEND SUB\n");
    // The IF is never closed, which gives --structure something to report; with nothing to print
    // it would succeed.
    dir.Write("open.bas", "SUB a\nIF x THEN\nEND SUB\n");
    // More than is gathered before a write: the text goes out in one piece of its own.
    std::string large;
    // The 20000 blocks come to about 529 KB. The line inside each IF is not indented, so --diff
    // has much to print too.
    for (int i = 0; i < 20000; ++i) large += "IF a THEN\nb = " + std::to_string(i) + "\nEND IF\n";
    dir.Write("large.bas", large);

    const std::vector<OutputCase> cases = {
        {"print", {"a.bas"}, ""},
        {"print large", {"large.bas"}, ""},
        {"standard input", {}, "x=1\n"},
        {"standard input as -", {"-"}, "x=1\n"},
        {"several files", {"a.bas", "b.bas"}, ""},
        {"several files, -j 2", {"-j", "2", "a.bas", "b.bas", "large.bas"}, ""},
        {"--lines", {"--lines", "2:2", "a.bas"}, ""},
        {"--check", {"--check", "a.bas"}, ""},
        {"--check, several files", {"--check", "-j", "2", "a.bas", "b.bas"}, ""},
        {"--diff", {"--diff", "a.bas"}, ""},
        {"--diff large", {"--diff", "large.bas"}, ""},
        {"--diff, several files", {"--diff", "a.bas", "b.bas"}, ""},
        {"--structure", {"--structure", "open.bas"}, ""},
        {"--structure, several files", {"--structure", "open.bas", "open.bas"}, ""},
        {"--help", {"--help"}, ""},
        {"--version", {"--version"}, ""},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunToolInto(kFull, c.args, c.input, dir.path());
        // Files that need formatting would give --check an exit code of 1; the failed write takes
        // precedence.
        EXPECT_EQ(run.exitCode, 2);
        // Equality, not a search, proves that the message comes once, even with several files or
        // jobs.
        EXPECT_EQ(run.err, kFullMessage);
    }
    // What went out nowhere was still formatted from the file, which stays as it was.
    EXPECT_EQ(ReadBytes(dir.path() / "a.bas"), "SUB a\nx=1\nEND SUB\n");
}

TEST(CliOutput, TheLanguageServerEndsWhenItsClientCannotBeWritten) {
    if (access(kFull.c_str(), W_OK) != 0) GTEST_SKIP() << kFull << " is not there";
    // The answer to initialize is the first write.
    const ToolRun run = RunToolInto(kFull, {"--lsp", "--no-config"}, Initialize());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(kFullMessage), std::string::npos) << run.err;
}

TEST(CliOutput, NothingToWriteIsNoFailure) {
    if (access(kFull.c_str(), W_OK) != 0) GTEST_SKIP() << kFull << " is not there";
    TempDir dir;
    // Already formatted and with its block closed, so none of the three modes has anything to
    // print.
    dir.Write("good.bas", "SUB a\n   x=1\nEND SUB\n");
    for (const std::string mode : {"--check", "--diff", "--structure"}) {
        SCOPED_TRACE(mode);
        const ToolRun run = RunToolInto(kFull, {mode, "good.bas"}, {}, dir.path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
    }
}

} // namespace
