// A single line of many megabytes costs no more memory than a file of ordinary lines of the same
// size, in every mode.
#include "RunTool.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kSize = 64 << 20;
// What the two may differ by: far below the size, which a copy of the line would add.
constexpr long kSlackKb = 12 << 10;

// A file of kSize bytes: start, then NUL bytes to the end (a hole, written by no one).
std::filesystem::path OneLine(const TempDir& dir, const std::string& name,
                              const std::string& start) {
    const auto path = dir.Write(name, start);
    EXPECT_EQ(truncate(path.c_str(), kSize), 0);
    return path;
}

std::filesystem::path Lines(const TempDir& dir, const std::string& name, const std::string& line) {
    std::string text;
    text.reserve(kSize);
    while (text.size() + line.size() <= kSize) text += line;
    return dir.Write(name, text);
}

struct Pair {
    const char* name;
    std::vector<std::string> args; // before the path
};

TEST(CliLongLine, CostsNoMoreMemoryThanLinesOfItsSize) {
    TempDir dir;
    // Formatting leaves these as they are, so --diff has nothing to print...
    OneLine(dir, "same-one.bas", "");
    Lines(dir, "same-lines.bas", "x = 1\n");
    // ...and changes every line of these, so -i writes them.
    OneLine(dir, "changed-one.bas", "  x = 1 '\t");
    Lines(dir, "changed-lines.bas", "  x = 1\n");

    const std::vector<Pair> modes = {
        {"print", {}}, {"--check", {"--check"}}, {"--diff", {"--diff"}}};
    for (const std::string kind : {"same", "changed"})
        for (const Pair& mode : modes) {
            if (kind == "changed" && mode.args == std::vector<std::string>{"--diff"}) continue;
            SCOPED_TRACE(kind + " " + mode.name);
            auto args = mode.args;
            args.push_back(kind + "-one.bas");
            const ToolRun one = RunToolInto("/dev/null", args, {}, dir.path());
            args.back() = kind + "-lines.bas";
            const ToolRun lines = RunToolInto("/dev/null", args, {}, dir.path());
            EXPECT_EQ(one.exitCode, lines.exitCode) << one.err;
            EXPECT_LE(one.peakKb, lines.peakKb + kSlackKb) << "lines: " << lines.peakKb << " KB";
        }

    std::filesystem::copy_file(dir.path() / "changed-one.bas", dir.path() / "one.bas");
    std::filesystem::copy_file(dir.path() / "changed-lines.bas", dir.path() / "lines.bas");
    const ToolRun one = RunTool({"-i", "one.bas"}, {}, dir.path());
    const ToolRun lines = RunTool({"-i", "lines.bas"}, {}, dir.path());
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(lines.exitCode, 0) << lines.err;
    EXPECT_LE(one.peakKb, lines.peakKb + kSlackKb) << "lines: " << lines.peakKb << " KB";
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "one.bas"), kSize - 2);
}

} // namespace
