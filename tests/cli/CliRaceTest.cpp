// Another process truncates or removes a file while zorvane-format -i reads or formats it: the
// file is never written torn, and a removed file is not made again. A file cut while its diff
// goes out fails after it.
#include "RunTool.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <memory>

namespace {

namespace fs = std::filesystem;

const std::string kChangedWhileRead =
    "zorvane-format: big.bas: the file changed while it was read\n";
const std::string kChangedWhileFormatted =
    "zorvane-format: big.bas: the file changed on disk while "
    "it was formatted; left as it is\n";

std::string Repeat(std::string_view line, std::size_t times) {
    std::string out;
    out.reserve(line.size() * times);
    for (std::size_t i = 0; i < times; ++i) out.append(line);
    return out;
}

// 64 MiB of indented lines, large enough for another process to act while it is read; its first
// half is whole lines too. Formatting takes the indentation away.
constexpr std::size_t kLines = 16u << 20;
const std::string kLine = "  x\n";
const std::string kLineFormatted = "x\n";

// Whether the process has the file open: a descriptor of it under /proc/PID/fd.
bool HasOpen(pid_t pid, const std::string& file) {
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd/";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return false;
    while (const dirent* entry = readdir(dir.get())) {
        char target[PATH_MAX];
        const ssize_t n = readlink((folder + entry->d_name).c_str(), target, sizeof target);
        if (n > 0 && std::string_view(target, static_cast<std::size_t>(n)) == file) return true;
    }
    return false;
}

// Waits until the process has opened the file to read it; false when it did not in 20 s.
bool WaitUntilOpen(pid_t pid, const std::string& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline)
        if (HasOpen(pid, file)) return true;
    return false;
}

// Runs the tool on big.bas in dir with args; act gets its process id as soon as it has the
// file open.
ToolRun RunOnceOpen(const TempDir& dir, const std::vector<std::string>& args,
                    const std::function<void(pid_t)>& act) {
    const std::string name = fs::canonical(dir.path() / "big.bas").string();
    return RunTool(args, {}, dir.path(), [&](pid_t pid) {
        ASSERT_TRUE(WaitUntilOpen(pid, name));
        act(pid);
    });
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

// The file is cut to half its size as soon as the tool has opened it, so that the tool sees it
// shrink while it reads or formats it; a round where the cut came too early or too late is run
// again.
TEST(CliRace, AFileTruncatedWhileItIsReadIsNotWritten) {
    TempDir dir;
    const fs::path file = dir.path() / "big.bas";
    const std::string full = Repeat(kLine, kLines);
    const std::size_t half = full.size() / 2;
    int torn = 0;
    for (int round = 0; round < 10 && torn == 0; ++round) {
        SCOPED_TRACE(round);
        dir.Write("big.bas", full);
        // The file as it stands now: a cut after the rename reaches the old file, not the new.
        const int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const ToolRun run = RunOnceOpen(dir, {"-i", "big.bas"}, [&](pid_t) {
            EXPECT_EQ(ftruncate(fd, static_cast<off_t>(half)), 0);
        });
        close(fd);
        const std::string now = ReadBytes(file);
        if (run.exitCode == 0) {
            // Cut before the read began (the half is formatted) or after the rename (the whole).
            EXPECT_EQ(run.err, "");
            EXPECT_TRUE(now == Repeat(kLineFormatted, kLines / 2) ||
                        now == Repeat(kLineFormatted, kLines))
                << "a file of " << now.size() << " bytes, neither formatted whole";
        } else {
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_TRUE(run.err == kChangedWhileRead || run.err == kChangedWhileFormatted)
                << run.err;
            // Which check sees the cut first depends on timing: the mapping's check while the
            // text is read and formatted, or the file's own check before the new file is made.
            ++torn;
            EXPECT_TRUE(now == full.substr(0, half)) << "written although it changed";
        }
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"big.bas"});
    }
    EXPECT_GT(torn, 0) << "no round cut the file while the tool had it";
}

// The file is removed as soon as the tool has opened it: the tool reads and formats what it
// opened, and then finds no file to replace.
TEST(CliRace, AFileRemovedWhileItIsFormattedIsNotMadeAgain) {
    TempDir dir;
    const fs::path file = dir.path() / "big.bas";
    const std::string full = Repeat(kLine, kLines);
    int refused = 0;
    for (int round = 0; round < 10 && refused == 0; ++round) {
        SCOPED_TRACE(round);
        dir.Write("big.bas", full);
        const ToolRun run =
            RunOnceOpen(dir, {"-i", "big.bas"}, [&](pid_t) { EXPECT_EQ(unlink(file.c_str()), 0); });
        // Removed before the rename: refused. After it: the removal took the new file.
        if (run.exitCode == 0) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.err, kChangedWhileFormatted);
            ++refused;
        }
        EXPECT_TRUE(Names(dir.path()).empty()) << "the file was made again, or a temporary left";
    }
    EXPECT_GT(refused, 0) << "no round removed the file while it was formatted";
}

// Waits until the process has written to its standard output, a pipe; false when it did not in
// 20 s.
bool WaitUntilWritten(pid_t pid) {
    const std::string pipe = "/proc/" + std::to_string(pid) + "/fd/1";
    const int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int waiting = 0;
    while ((ioctl(fd, FIONREAD, &waiting) != 0 || waiting == 0) &&
           std::chrono::steady_clock::now() < deadline) {
    }
    close(fd);
    return waiting > 0;
}

// The file is cut to half its size as soon as the tool has opened it, while it is formatted: the
// diff of a file that changed is never printed. A round where the cut came before the read (a
// diff of the half) is run again.
TEST(CliRace, AFileCutWhileItIsFormattedForItsDiffPrintsNoDiff) {
    TempDir dir;
    const fs::path file = dir.path() / "big.bas";
    const std::string full = "  x\n" + Repeat(kLineFormatted, kLines * 2);
    int torn = 0;
    for (int round = 0; round < 10 && torn == 0; ++round) {
        SCOPED_TRACE(round);
        dir.Write("big.bas", full);
        const ToolRun run = RunOnceOpen(dir, {"--diff", "big.bas"},
                                        [&](pid_t) { fs::resize_file(file, full.size() / 2); });
        if (run.exitCode == 1) {
            EXPECT_EQ(run.out, "--- big.bas\n+++ big.bas\n@@ -1,4 +1,4 @@\n-  x\n+x\n x\n x\n x\n");
            continue;
        }
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, kChangedWhileRead);
        if (run.out.empty()) ++torn;
    }
    EXPECT_GT(torn, 0) << "no round ended with the message alone";
}

// The diff goes out only once the formatted text is complete and the file was found unchanged;
// the file is cut while the diff of its 2 MiB first line waits on the full pipe. The diff is
// there whole, then the failure.
TEST(CliRace, AFileCutWhileItsDiffGoesOutFailsAfterTheDiff) {
    TempDir dir;
    const fs::path file = dir.path() / "big.bas";
    const std::string longLine = std::string(2u << 20, 'x') + "\n";
    const std::string full = "  " + longLine + Repeat(kLineFormatted, 7u << 20);
    dir.Write("big.bas", full);
    const ToolRun whole = RunTool({"--diff", "big.bas"}, {}, dir.path());
    ASSERT_EQ(whole.exitCode, 1);
    ASSERT_EQ(whole.out, "--- big.bas\n+++ big.bas\n@@ -1,4 +1,4 @@\n-  " + longLine + "+" +
                             longLine + " x\n x\n x\n");

    // Once the tool has the file open, its standard output is the pipe.
    const ToolRun run = RunOnceOpen(dir, {"--diff", "big.bas"}, [&](pid_t pid) {
        ASSERT_TRUE(WaitUntilWritten(pid));
        fs::resize_file(file, full.size() / 2);
    });
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, kChangedWhileRead);
    EXPECT_TRUE(run.out == whole.out) << "a diff of " << run.out.size() << " bytes, not the whole";
}

} // namespace
