// -i: changed files are replaced whole, unchanged files are not touched.
#include "RunTool.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace {

const std::string kSub = "SUB a\nx=1\nEND SUB\n";
const std::string kSubFormatted = "SUB a\n   x=1\nEND SUB\n";

struct stat StatOf(const std::filesystem::path& file) {
    struct stat st {};
    EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
    return st;
}

void SetOldModificationTime(const std::filesystem::path& file) {
    const timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST(CliInPlace, RewritesChangedFilesAndLeavesTheOthersAlone) {
    TempDir dir;
    const auto changed = dir.Write("src/changed.bas", kSub);
    const auto unchanged = dir.Write("src/deep/unchanged.bas", kSubFormatted);
    const auto other = dir.Write("src/other.txt", kSub);
    ASSERT_EQ(chmod(changed.c_str(), 0640), 0);
    SetOldModificationTime(unchanged);
    const struct stat before = StatOf(unchanged);

    const ToolRun run = RunTool({"-i", "src"}, {}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");

    EXPECT_EQ(ReadBytes(changed), kSubFormatted);
    EXPECT_EQ(StatOf(changed).st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(other), kSub);
    const struct stat after = StatOf(unchanged);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(ReadBytes(unchanged), kSubFormatted);

    // No temporary file is left behind.
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "src")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 3u); // changed.bas, other.txt, deep
}

TEST(CliInPlace, ThroughASymbolicLinkTheLinkStays) {
    TempDir dir;
    const auto target = dir.Write("real.bas", kSub);
    const auto link = dir.path() / "link.bas";
    ASSERT_EQ(symlink("real.bas", link.c_str()), 0);
    const ToolRun run = RunTool({"-i", "link.bas"}, {}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), kSubFormatted);
}

TEST(CliInPlace, AFileNamedTwiceIsWrittenOnce) {
    TempDir dir;
    const auto file = dir.Write("a.bas", kSub);
    const ToolRun run = RunTool({"-i", "-j", "4", "a.bas", ".", "./a.bas"}, {}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadBytes(file), kSubFormatted);
}

TEST(CliInPlace, ErrorsDoNotStopTheOtherFiles) {
    TempDir dir;
    const auto file = dir.Write("a.bas", kSub);
    const ToolRun run = RunTool({"-i", "gone.bas", "a.bas"}, {}, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "zorvane-format: gone.bas: No such file or directory\n");
    EXPECT_EQ(ReadBytes(file), kSubFormatted);
}

// Root writes through permission bits: under root the tool runs as "nobody".
TEST(CliInPlace, AFolderThatCannotBeWrittenKeepsTheFile) {
    TempDir dir;
    const auto file = dir.Write("ro/a.bas", kSub);
    ASSERT_EQ(chmod(file.c_str(), 0666), 0); // the file itself may be written, only its folder not
    ASSERT_EQ(chmod((dir.path() / "ro").c_str(), 0555), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    ToolRun run;
    {
        Unprivileged user;
        run = RunTool({"-i", "ro/a.bas"}, {}, dir.path());
    }
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "zorvane-format: ro/a.bas: cannot create a temporary file: Permission denied\n");
    EXPECT_EQ(ReadBytes(file), kSub);
}

// A file without write permission stays as it is, as the window keeps it: for a user the bits
// stop, and for root, whom they do not stop, too. The other paths are still formatted.
TEST(CliInPlace, AReadOnlyFileIsLeftAsItIs) {
    for (const bool unprivileged : {true, false}) {
        SCOPED_TRACE(unprivileged ? "as an unprivileged user" : "as the user running the tests");
        TempDir dir;
        const auto readOnly = dir.Write("ro.bas", kSub);
        const auto other = dir.Write("ok.bas", kSub);
        ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
        ASSERT_EQ(chmod(other.c_str(), 0666), 0);
        ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
        ToolRun run;
        {
            std::optional<Unprivileged> user;
            if (unprivileged) user.emplace();
            run = RunTool({"-i", "ro.bas", "ok.bas"}, {}, dir.path());
        }
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "zorvane-format: ro.bas: the file is read-only; left as it is\n");
        EXPECT_EQ(ReadBytes(readOnly), kSub);
        EXPECT_EQ(StatOf(readOnly).st_mode & 07777, 0444u);
        EXPECT_EQ(ReadBytes(other), kSubFormatted);
    }
}

TEST(CliInPlace, StandardInputIsAUsageError) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-i"}, {"-i", "-"}}) {
        const ToolRun run = RunTool(args, kSub);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("--in-place"), std::string::npos);
    }
}

// 100,000 nested IF blocks would be indented to 30 GB: refused, and the file stays.
TEST(CliInPlace, AResultTooLargeLeavesTheFileAsItWas) {
    TempDir dir;
    std::string nested;
    for (int i = 0; i < 100'000; ++i) nested += "IF a THEN\r\n";
    for (int i = 0; i < 100'000; ++i) nested += "END IF\r\n";
    const auto file = dir.Write("deep.bas", nested);
    const ToolRun run = RunTool({"-i", "deep.bas"}, {}, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "zorvane-format: deep.bas: the formatted text would be too large (more than "
                       "eight times the text plus 64 MiB)\n");
    EXPECT_TRUE(ReadBytes(file) == nested);
}

} // namespace

namespace {

// The new file is only begun where the formatted text first differs from the file, so each place
// a first difference can fall is a case: the first byte, after several pieces of equal text, and
// nowhere (the formatted text is the file's first bytes only).
TEST(CliInPlace, TheWholeFormattedTextIsWrittenWhereverTheFirstDifferenceFalls) {
    std::string formattedBlock; // stays as it is
    while (formattedBlock.size() < (1u << 20)) formattedBlock += "x = 1 ' set\n";
    const struct {
        const char* name;
        std::string input, output;
    } cases[] = {
        {"at the first byte", "  " + kSub, kSubFormatted},
        {"after a megabyte", formattedBlock + "   y = 2\n", formattedBlock + "y = 2\n"},
        {"nowhere, the text is shorter", kSubFormatted + "\n\n\n", kSubFormatted},
        {"nowhere at all", formattedBlock, formattedBlock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.Write("a.bas", c.input);
        const ToolRun check = RunTool({"--check", "a.bas"}, {}, dir.path());
        EXPECT_EQ(check.exitCode, c.input == c.output ? 0 : 1);
        const ToolRun run = RunTool({"-i", "a.bas"}, {}, dir.path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(ReadBytes(file) == c.output);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

} // namespace
