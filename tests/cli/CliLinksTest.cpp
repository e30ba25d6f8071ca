// Symbolic links: not followed while a directory is walked, followed when named.
#include "RunTool.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kSub = "sub a\nx=1\nend sub\n";
const std::string kSubFormatted = "sub a\n   x=1\nend sub\n";

// t/ is the tree walked, o/ a folder beside it. Inside t: a file, links to a file and a folder in
// t, and links to a file and a folder in o.
struct Trees {
    TempDir dir;
    Trees() {
        dir.Write("t/a.bas", kSub);
        dir.Write("t/in/b.bas", kSub);
        dir.Write("o/victim.txt", kSub);
        dir.Write("o/victim.bas", kSub);
        Link("../o/victim.txt", "t/evil.bas");
        Link("a.bas", "t/same.bas");
        Link("../o", "t/out");
        Link("in", "t/again");
    }
    void Link(const char* target, const char* name) const {
        EXPECT_EQ(symlink(target, (dir.path() / name).c_str()), 0) << name;
    }
    std::string Read(const char* name) const { return ReadBytes(dir.path() / name); }
};

TEST(CliLinks, LinksMetWhileWalkingAreSkipped) {
    const Trees trees;
    const ToolRun printed = RunTool({"t"}, {}, trees.dir.path());
    EXPECT_EQ(printed.exitCode, 0);
    EXPECT_EQ(printed.out, kSubFormatted + kSubFormatted); // t/a.bas, t/in/b.bas
    EXPECT_EQ(printed.err, "");

    const ToolRun run = RunTool({"-i", "t"}, {}, trees.dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(trees.Read("t/a.bas"), kSubFormatted);
    EXPECT_EQ(trees.Read("t/in/b.bas"), kSubFormatted);
    EXPECT_EQ(trees.Read("o/victim.txt"), kSub);
    EXPECT_EQ(trees.Read("o/victim.bas"), kSub);
    for (const char* link : {"t/evil.bas", "t/same.bas", "t/out", "t/again"})
        EXPECT_TRUE(fs::is_symlink(trees.dir.path() / link)) << link;
}

TEST(CliLinks, ALinkNamedOnTheCommandLineIsFollowed) {
    const Trees trees;
    const ToolRun file = RunTool({"-i", "t/evil.bas"}, {}, trees.dir.path());
    EXPECT_EQ(file.exitCode, 0);
    EXPECT_EQ(file.err, "");
    EXPECT_EQ(trees.Read("o/victim.txt"), kSubFormatted);
    EXPECT_TRUE(fs::is_symlink(trees.dir.path() / "t/evil.bas"));

    const ToolRun folder = RunTool({"-i", "t/out"}, {}, trees.dir.path());
    EXPECT_EQ(folder.exitCode, 0);
    EXPECT_EQ(folder.err, "");
    EXPECT_EQ(trees.Read("o/victim.bas"), kSubFormatted);
    EXPECT_EQ(trees.Read("t/a.bas"), kSub);
}

struct stat StatOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
    return st;
}

// -i keeps hard links: the file itself gets the new text, so every name shows it; a walk that
// meets a file under two names formats it once, through the first.
TEST(CliLinks, HardLinksAreKept) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"a file named", {"-i", "t/a.bas"}},
        {"both names met by a walk", {"-i", "t"}},
        {"both names given", {"-i", "t/a.bas", "u/b.bas"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path a = dir.Write("t/a.bas", kSub);
        fs::create_directories(dir.path() / "u");
        fs::create_hard_link(a, dir.path() / "u/b.bas");
        fs::create_hard_link(a, dir.path() / "t/c.bas");
        ASSERT_EQ(chmod(a.c_str(), 0640), 0);
        const struct stat before = StatOf(a);
        const ToolRun run = RunTool(c.args, {}, dir.path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        for (const char* name : {"t/a.bas", "u/b.bas", "t/c.bas"}) {
            EXPECT_EQ(ReadBytes(dir.path() / name), kSubFormatted) << name;
            const struct stat now = StatOf(dir.path() / name);
            EXPECT_EQ(now.st_ino, before.st_ino) << name;
            EXPECT_EQ(now.st_nlink, 3u) << name;
            EXPECT_EQ(now.st_mode, before.st_mode) << name;
        }
        // No temporary file stays beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "t"), fs::directory_iterator()),
                  2);
        EXPECT_EQ(RunTool({"--check", "t", "u"}, {}, dir.path()).exitCode, 0);
    }
}

} // namespace
