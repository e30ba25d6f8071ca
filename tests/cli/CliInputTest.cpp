// Standard input, files and folders: what is read, in which order, and what comes out.
#include "RunTool.h"
#include "support/MisreadProgram.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

using namespace std::string_literals;

const std::string kSub = "SUB a\nx=1\nEND SUB\n";
const std::string kSubFormatted = "SUB a\n   x=1\nEND SUB\n";

TEST(CliStandardInput, FormatsToStandardOutput) {
    // No argument and a lone "-" both mean standard input.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-"}}) {
        const ToolRun run = RunTool(args, kSub);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, kSubFormatted);
        EXPECT_EQ(run.err, "");
    }
}

TEST(CliStandardInput, KeepsTheInputsLineEnding) {
    const ToolRun run = RunTool({}, "SUB a\r\nx=1\r\nEND SUB\r\n");
    EXPECT_EQ(run.out, "SUB a\r\n   x=1\r\nEND SUB\r\n");
}

TEST(CliStandardInput, FormatOffRegionsStayAsTheyStand) {
    // The tab, the double space and the two blank lines must survive. The closing marker is
    // written in other letter case and still ends the region; the x=1 after it gets three spaces,
    // so the depth of the SUB carries across the region.
    const std::string region = "' zorvane-format: off\n\tDATA 1,  2\n\n\n' Zorvane-Format: On\n";
    const ToolRun run = RunTool({}, "SUB a\n" + region + "x=1\nEND SUB\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "SUB a\n" + region + "   x=1\nEND SUB\n");
}

// A command-line formatter keeps the file's final line break; the engine alone drops it.
TEST(CliStandardInput, FinalLineBreakRule) {
    struct Case {
        std::string input, expected;
    };
    const Case cases[] = {
        {"x=1", "x=1"},           // none before, none after
        {"x=1\n", "x=1\n"},       // kept
        {"x=1\r\n", "x=1\r\n"},   // in the input's own line ending
        {"x=1\n\n\n\n", "x=1\n"}, // trailing blank lines go, one break stays
        {"\n\n\n", ""},           // nothing left: no line break is made up
        {"", ""},
        {"   \r\n\r\n", ""},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool({}, c.input);
        EXPECT_EQ(run.exitCode, 0) << c.input;
        EXPECT_EQ(run.out, c.expected) << c.input;
    }
}

// The bytes the window and the language server write too (tests/support/MisreadProgram.h).
TEST(CliStandardInput, AMisreadStaysInsideItsProcedure) {
    const ToolRun run = RunTool({}, std::string(kMisreadProgram));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, kMisreadProgramFormatted);
}

TEST(CliStandardInput, NulAndBinaryBytesPassThrough) {
    // The s suffix keeps the text beyond the NUL, which a plain literal would cut off. The NUL
    // counts as the first character of its line, so the indent goes in front of it.
    const std::string input = "SUB a\n\0x=1\nEND SUB\n"s;
    const ToolRun run = RunTool({}, input);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "SUB a\n   \0x=1\nEND SUB\n"s);

    std::string binary;
    // 7 is odd, so byte * 7 modulo 256 takes each byte value once per round, and round shifts the
    // sequence: 64 * 256 = 16,384 bytes. No exact result is expected, only success and some
    // output.
    for (int round = 0; round < 64; ++round)
        for (int byte = 0; byte < 256; ++byte)
            binary += static_cast<char>((byte * 7 + round) & 255);
    const ToolRun binaryRun = RunTool({}, binary);
    EXPECT_EQ(binaryRun.exitCode, 0);
    EXPECT_FALSE(binaryRun.out.empty());
}

TEST(CliStandardInput, HugeInputsDoNotBreakIt) {
    const ToolRun blank = RunTool({}, std::string(1'000'000, '\n'));
    EXPECT_EQ(blank.exitCode, 0);
    EXPECT_EQ(blank.out, "");

    // The eight million spaces lie inside the line, before the y, so they are not trailing blanks
    // and have to come out unchanged.
    const std::string line = "x = 1" + std::string(8'000'000, ' ') + "y\n";
    const ToolRun longLine = RunTool({}, line);
    EXPECT_EQ(longLine.exitCode, 0);
    EXPECT_EQ(longLine.out, line);
}

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out.append(piece);
    return out;
}

std::string HighBytes() {
    std::string out;
    // None of these bytes is a line break or a quote, so they stay one line, and as a string they
    // are not valid UTF-8: the formatter must indent them without decoding them.
    for (int b = 128; b < 256; ++b) out += static_cast<char>(b);
    return out;
}

// Source text no one writes by hand: a result, or a clear message and nothing written.
TEST(CliStandardInput, BadSourceTextGivesItsResultOrAClearMessage) {
    const std::string tooLarge =
        "zorvane-format: <stdin>: the formatted text would be too large (more than eight times "
        "the text plus 64 MiB)\n";
    struct Case {
        const char* name;
        std::string input;
        int exitCode;
        std::string out, err;
        bool partial = false; // out goes while it is made: what came before the failure stays
    };
    // The nested IF blocks as formatted, to well past the size limit.
    std::string nestedFormatted;
    // The refused input has 100,000 * (10 + 7) = 1.7 million bytes, so its limit is 13.6 million
    // plus 64 MiB, about 81 million. Stopping at 96 MiB, some 8,200 levels deep, gives an expected
    // text longer than the tool may print, without building the gigabytes of the full result.
    for (std::size_t depth = 0; nestedFormatted.size() < (96u << 20); ++depth)
        nestedFormatted += std::string(3 * depth, ' ') + "IF a THEN\n";
    const std::string hundredMb = "x = \"" + std::string(100u << 20, 'a') + "\"\n";
    // The 100,000 surplus END IF lines must not push the depth below zero: the IF after them still
    // indents its x by three. The continued statement has 1 + 9,998 + 1 = 10,000 lines, and its
    // indent ends with it, so END SUB stands at the margin.
    const Case cases[] = {
        {"a 100 MB single line", hundredMb, 0, hundredMb, ""},
        {"bytes 128-255", "IF x THEN\n" + HighBytes() + "\nEND IF\n", 0,
         "IF x THEN\n   " + HighBytes() + "\nEND IF\n", ""},
        {"100,000 nested IF blocks", Repeat("IF a THEN\n", 100'000) + Repeat("END IF\n", 100'000),
         2, nestedFormatted, tooLarge, true},
        {"100,000 unbalanced END IF lines", Repeat("END IF\n", 100'000) + "IF b THEN\nx\n", 0,
         Repeat("END IF\n", 100'000) + "IF b THEN\n   x\n", ""},
        {"a statement continued over 10,000 lines",
         "x = a + _\n" + Repeat("b + _\n", 9'998) + "c\nEND SUB\n", 0,
         "x = a + _\n" + Repeat("   b + _\n", 9'998) + "   c\nEND SUB\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunTool({}, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // How much is printed before the refusal is left open; it only has to be a non-empty
        // beginning of the expected text. EXPECT_TRUE on a comparison keeps a failure from
        // printing 100 MB strings, as EXPECT_EQ would.
        if (c.partial)
            EXPECT_TRUE(!run.out.empty() && c.out.starts_with(run.out))
                << "not the expected output";
        else
            EXPECT_TRUE(run.out == c.out) << "not the expected output";
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(CliFiles, PrintsEachFileInArgumentOrder) {
    TempDir dir;
    const auto a = dir.Write("a.bas", kSub);
    const auto b = dir.Write("b.txt", "  y=2\n"); // a named file is formatted whatever its name
    // b.txt goes first although it sorts after a.bas: named files keep the order of the arguments,
    // unlike the contents of a folder.
    const ToolRun run = RunTool({b.string(), a.string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "y=2\n" + kSubFormatted);
}

TEST(CliFiles, FolderGivesMatchingFilesBelowItSortedByPath) {
    TempDir dir;
    dir.Write("src/b.bas", "  b\n");
    dir.Write("src/a/deep/c.INC", "  c\n");
    dir.Write("src/a/A.Bas", "  a\n");
    dir.Write("src/notes.txt", "  not source\n");
    dir.Write("src/bas", "  no extension\n");
    dir.Write("src/x.basic", "  other extension\n");
    const ToolRun run = RunTool({"src"}, {}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    // Paths decide, not depth: src/a/A.Bas, src/a/deep/c.INC, src/b.bas. The extension matches in
    // either letter case, and a file called just "bas" has none.
    EXPECT_EQ(run.out, "a\nc\nb\n");

    // The list replaces the default extensions, so no .bas file is printed. An entry may have its
    // dot or not, and letter case does not count.
    const ToolRun pbi = RunTool({"--ext", ".BASIC,txt", "src"}, {}, dir.path());
    EXPECT_EQ(pbi.out, "not source\nother extension\n");
}

TEST(CliFiles, BadPathsAreReportedAndTheOthersStillRun) {
    TempDir dir;
    dir.Write("ok.bas", "  ok\n");
    dir.Write("tree/in.bas", "  in\n");
    // The link points to itself, so resolving it fails with the system's loop error.
    ASSERT_EQ(symlink("loop.bas", (dir.path() / "loop.bas").c_str()), 0);
    // Opening a pipe that has no writer would normally block, so the tool has to tell by the file
    // type that it must not read this one.
    ASSERT_EQ(mkfifo((dir.path() / "pipe.bas").c_str(), 0644), 0);
    const ToolRun run =
        RunTool({"missing.bas", "ok.bas", "loop.bas", "tree", "pipe.bas"}, {}, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "ok\nin\n");
    EXPECT_EQ(run.err, "zorvane-format: missing.bas: No such file or directory\n"
                       "zorvane-format: loop.bas: Too many levels of symbolic links\n"
                       "zorvane-format: pipe.bas: not a regular file\n");
}

// Root reads through permission bits: under root the tool runs as "nobody".
TEST(CliFiles, UnreadableFileIsReported) {
    TempDir dir;
    const auto file = dir.Write("secret.bas", kSub);
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    // The other user must be able to enter the folder; otherwise the error would come from the
    // folder and not from the file's own bits.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    ToolRun run;
    {
        // The tool has to run while this object lives, so run is declared outside the block for
        // the checks after it.
        Unprivileged user;
        run = RunTool({"secret.bas"}, {}, dir.path());
    }
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "zorvane-format: secret.bas: Permission denied\n");
}

TEST(CliFiles, ParallelRunsGiveTheSameOutputAndExitCode) {
    TempDir dir;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        const std::string number = std::to_string(i);
        // The zero keeps the sorted order equal to the counting order; without it f10.bas would
        // come before f2.bas and expected would be in the wrong order.
        const std::string name = (i < 10 ? "f0" : "f") + number + ".bas";
        // Sizes differ a lot so that the jobs finish out of order.
        const std::string line = "x" + number + "\n";
        std::string body, formatted;
        // From 1 line to 18,001, starting again at 1 with each seventh file.
        for (int n = 0; n < (i % 7) * 3000 + 1; ++n) {
            body.append("  ").append(line);
            formatted.append(line);
        }
        dir.Write("many/" + name, body);
        expected += formatted;
    }
    // Sorts right after f25.bas, so the error falls in the middle of the walk and the files behind
    // it must still be printed.
    ASSERT_EQ(mkfifo((dir.path() / "many/f25x.bas").c_str(), 0644), 0);
    const ToolRun serial = RunTool({"-j", "1", "many"}, {}, dir.path());
    const ToolRun parallel = RunTool({"-j", "8", "many"}, {}, dir.path());
    EXPECT_EQ(serial.exitCode, 2);
    // Only the serial run is held against the expected text; the parallel one is then held against
    // the serial run, error text included.
    EXPECT_EQ(serial.out, expected);
    EXPECT_EQ(parallel.exitCode, serial.exitCode);
    EXPECT_EQ(parallel.out, serial.out);
    EXPECT_EQ(parallel.err, serial.err);
    EXPECT_EQ(serial.err, "zorvane-format: many/f25x.bas: not a regular file\n");

    const ToolRun check = RunTool({"-j", "8", "--check", "many"}, {}, dir.path());
    // Each name with its line break takes 13 bytes, so 26 cover the first two. Both are listed
    // because their lines still have the two leading spaces.
    EXPECT_EQ(check.out.substr(0, 26), "many/f00.bas\nmany/f01.bas\n");
}

} // namespace

namespace {

// A tree whose folders hold very different amounts of work, an unreadable folder among them and
// files beside folders at every level: the folders are listed on the workers, so the parts of
// the walk finish in any order.
TEST(CliFiles, ParallelWalkKeepsTheOrderOfTheWalk) {
    TempDir dir;
    std::string expected;
    std::string expectedCheck;
    // Adds to both expected texts as it writes, so the calls must come in the order of the walk:
    // 0.bas, s0 to s2, z.bas within a folder. A file needs at least one line, or --check would
    // have nothing to list it for.
    auto file = [&](const std::string& path, int lines) {
        std::string body;
        for (int n = 0; n < lines; ++n) body += "  x\n";
        dir.Write("top/" + path, body);
        for (int n = 0; n < lines; ++n) expected += "x\n";
        expectedCheck += "top/" + path + "\n";
    };
    file("a.bas", 1);
    for (int d = 0; d < 6; ++d) {
        std::string folder = "d";
        folder.append(std::to_string(d)).append("/");
        // The first folder gets by far the most work, so with several jobs the later folders tend
        // to finish before it.
        file(folder + "0.bas", d == 0 ? 40000 : 1);
        if (d == 2) {
            ASSERT_EQ(mkdir((dir.path() / "top/d2/locked").c_str(), 0755), 0);
            // Written directly and not through file(), because its text must not appear in the
            // expected output. The bits are taken away only afterwards, or the file could not be
            // created.
            dir.Write("top/d2/locked/hidden.bas", "  x\n");
            ASSERT_EQ(chmod((dir.path() / "top/d2/locked").c_str(), 0), 0);
        }
        for (int s = 0; s < 3; ++s) file(folder + "s" + std::to_string(s) + "/x.bas", 2 + s * d);
        file(folder + "z.bas", 3);
    }
    file("z.bas", 1);
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const std::string denied = "zorvane-format: top/d2/locked: Permission denied\n";
    for (const char* mode : {"", "--check"}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> args{"top"};
        // The empty mode stands for no option and is not passed on as an empty argument. With
        // --check the line becomes -j 2 --check top.
        if (*mode) args.insert(args.begin(), mode);
        std::vector<ToolRun> runs;
        {
            Unprivileged user;
            for (const char* jobs : {"1", "2", "8"}) {
                std::vector<std::string> withJobs{"-j", jobs};
                withJobs.insert(withJobs.end(), args.begin(), args.end());
                runs.push_back(RunTool(withJobs, {}, dir.path()));
            }
        }
        EXPECT_EQ(runs[0].out, *mode ? expectedCheck : expected);
        EXPECT_EQ(runs[0].err, denied);
        // Also 2 under --check, where files that need formatting alone would give 1: the error
        // outranks the difference.
        EXPECT_EQ(runs[0].exitCode, 2);
        for (const ToolRun& run : runs) {
            EXPECT_EQ(run.out, runs[0].out);
            EXPECT_EQ(run.err, runs[0].err);
            EXPECT_EQ(run.exitCode, runs[0].exitCode);
        }
    }
    // Gives the bits back so that an ordinary user can list and delete the folder again.
    ASSERT_EQ(chmod((dir.path() / "top/d2/locked").c_str(), 0755), 0);
}

} // namespace
