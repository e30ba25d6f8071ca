// The project settings file .zorvane.ini: found beside an input or above it, overridden by the
// command line, ignored with --no-config, and an error when it cannot be used.
#include "RunTool.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string kSub = "SUB a\nx=1 'c\nEND SUB\n";

TEST(CliProjectSettings, TheFirstFileFoundAboveAnInputGivesItsKeys) {
    TempDir dir;
    dir.Write(".zorvane.ini", "[All]\nIndentSize=1\nStdComment=0\n");
    dir.Write("inner/.zorvane.ini", "[All]\nIndentSize=4\n");
    dir.Write("src/deep/a.bas", kSub);
    dir.Write("inner/b.bas", kSub);
    const ToolRun outer = RunTool({"src/deep/a.bas"}, {}, dir.path());
    EXPECT_EQ(outer.exitCode, 0) << outer.err;
    EXPECT_EQ(outer.out, "SUB a\n x=1 'c\nEND SUB\n");
    // The nearest file decides alone: its missing keys take the defaults, not the outer file's.
    const ToolRun inner = RunTool({"inner/b.bas"}, {}, dir.path());
    EXPECT_EQ(inner.out, "SUB a\n    x=1 ' c\nEND SUB\n");
    // Each input finds its own.
    const ToolRun both = RunTool({"src/deep/a.bas", "inner/b.bas"}, {}, dir.path());
    EXPECT_EQ(both.out, outer.out + inner.out);
}

TEST(CliProjectSettings, TheCommandLineOverridesItAndNoConfigIgnoresIt) {
    TempDir dir;
    dir.Write(".zorvane.ini", "[All]\nIndentSize=1\nStdComment=0\n");
    dir.Write("a.bas", kSub);
    EXPECT_EQ(RunTool({"--indent-size", "2", "a.bas"}, {}, dir.path()).out,
              "SUB a\n  x=1 'c\nEND SUB\n");
    EXPECT_EQ(RunTool({"--no-config", "a.bas"}, {}, dir.path()).out,
              "SUB a\n   x=1 ' c\nEND SUB\n");
    // A settings file named on the command line is the only one read.
    dir.Write("z.ini", "[All]\nIndentSize=6\n");
    EXPECT_EQ(RunTool({"--settings", "z.ini", "a.bas"}, {}, dir.path()).out,
              "SUB a\n      x=1 ' c\nEND SUB\n");
}

TEST(CliProjectSettings, StandardInputSearchesTheCurrentFolderOrThatOfStdinFilename) {
    TempDir dir;
    dir.Write(".zorvane.ini", "[All]\nIndentSize=1\n");
    dir.Write("other/.zorvane.ini", "[All]\nIndentSize=2\n");
    EXPECT_EQ(RunTool({}, kSub, dir.path()).out, "SUB a\n x=1 ' c\nEND SUB\n");
    EXPECT_EQ(RunTool({"--stdin-filename", "other/new.bas"}, kSub, dir.path()).out,
              "SUB a\n  x=1 ' c\nEND SUB\n");
    // The name stands for standard input in what is printed.
    const ToolRun check =
        RunTool({"--check", "--stdin-filename", "other/new.bas"}, kSub, dir.path());
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, "other/new.bas\n");
}

TEST(CliProjectSettings, ABrokenFileIsAnErrorNamingIt) {
    struct Case {
        const char* what;
        std::string ini;
        std::string reason;
    };
    const Case cases[] = {
        {"not a number", "[All]\nIndentSize=four\n", "IndentSize is \"four\", not a whole number"},
        {"a switch that is neither 0 nor 1", "[All]\nStdComment=yes\n",
         "StdComment is \"yes\", not 0 or 1"},
        {"a number too large", "[All]\nmaxB=1000\n", "maxB is 1000, more than 100"},
        {"not a text file", std::string("[All]\nIndentSize=2\n\0", 20), "not a text file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto ini = dir.Write(".zorvane.ini", c.ini);
        dir.Write("sub/a.bas", kSub);
        dir.Write("sub/b.bas", kSub);
        const ToolRun run = RunTool({"--check", "sub"}, {}, dir.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        const std::string message = "zorvane-format: " + ini.string() + ": " + c.reason;
        EXPECT_EQ(run.err.rfind(message, 0), 0u) << run.err;
        EXPECT_EQ(RunTool({"--no-config", "--check", "sub"}, {}, dir.path()).exitCode, 1);
    }
    // A folder of that name cannot be read either.
    TempDir dir;
    std::filesystem::create_directory(dir.path() / ".zorvane.ini");
    const ToolRun run = RunTool({}, kSub, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(".zorvane.ini: "), std::string::npos) << run.err;
}

// The test process's current folder for a scope; a tool started without a working folder of
// its own inherits it, also one the tool's user could not enter any more.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(old_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path old_;
};

// The tool runs in x/sub while x cannot be searched (mode 0600): a .zorvane.ini in sub is still
// found by its relative path and used; without one, the search reaches x, which is an error
// naming x, never a silent step to the file in the folder above x.
TEST(CliProjectSettings, AFolderThatCannotBeSearchedIsAnErrorNamingIt) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        bool ownFile;
    };
    const Case cases[] = {
        {"a file, with its own .zorvane.ini", {"a.bas"}, {}, true},
        {"standard input, with its own .zorvane.ini", {}, kSub, true},
        {"a file", {"a.bas"}, {}, false},
        {"a file named by ./", {"./a.bas"}, {}, false},
        {"standard input", {}, kSub, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.Write(".zorvane.ini", "[All]\nIndentSize=6\n"); // above x: never to be used
        dir.Write("x/sub/a.bas", kSub);
        if (c.ownFile) dir.Write("x/sub/.zorvane.ini", "[All]\nIndentSize=1\n");
        const std::filesystem::path x = std::filesystem::canonical(dir.path() / "x");
        const InFolder inSub(x / "sub");
        std::filesystem::permissions(x, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_write);
        ToolRun run;
        {
            const Unprivileged user;
            run = RunTool(c.args, c.input);
        }
        std::filesystem::permissions(x, std::filesystem::perms::owner_all);
        if (c.ownFile) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out, "SUB a\n x=1 ' c\nEND SUB\n");
            continue;
        }
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "zorvane-format: " + x.string() +
                               ": cannot search the folder for .zorvane.ini: Permission denied\n");
    }
}

// A walk finds for each file what a run on that file alone finds, whatever the jobs: the
// nearest file above it, a broken one as an error for each of its files.
TEST(CliProjectSettings, AWalkFindsForEachFileWhatARunOnItAloneFinds) {
    TempDir dir;
    dir.Write("tree/.zorvane.ini", "[All]\nIndentSize=1\n");
    dir.Write("tree/p/.zorvane.ini", "[All]\nIndentSize=4\n");
    dir.Write("tree/s/.zorvane.ini", "[All]\nIndentSize=many\n");
    std::filesystem::create_directories(dir.path() / "tree/u/.zorvane.ini");
    const char* files[] = {"tree/p/q/b.bas", "tree/p/q/r/a.bas", "tree/s/t/c.bas",
                           "tree/s/t/d.bas", "tree/u/e.bas",     "tree/z.bas"};
    std::string out, err;
    for (const char* file : files) {
        dir.Write(file, kSub);
        const ToolRun alone = RunTool({file}, {}, dir.path());
        out += alone.out;
        err += alone.err;
    }
    EXPECT_TRUE(out.starts_with("SUB a\n    x=1 ' c\nEND SUB\nSUB a\n    x=1 ' c\nEND SUB\n"))
        << out;
    EXPECT_TRUE(out.ends_with("SUB a\n x=1 ' c\nEND SUB\n")) << out;
    EXPECT_NE(err.find("s/.zorvane.ini"), std::string::npos) << err;
    for (const char* jobs : {"1", "8"}) {
        SCOPED_TRACE(jobs);
        const ToolRun walk = RunTool({"-j", jobs, "tree"}, {}, dir.path());
        EXPECT_EQ(walk.exitCode, 2);
        EXPECT_EQ(walk.out, out);
        EXPECT_EQ(walk.err, err);
    }
}

} // namespace
