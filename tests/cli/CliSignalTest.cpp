// SIGINT, SIGTERM and SIGHUP during -i leave the file as it was or whole and new, and no
// temporary file; a temporary left by a process that ended is removed by the next write.
#include "RunTool.h"
#include "support/EndedProcess.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>

namespace {

namespace fs = std::filesystem;

std::string Repeat(std::string_view line, std::size_t times) {
    std::string out;
    out.reserve(line.size() * times);
    for (std::size_t i = 0; i < times; ++i) out.append(line);
    return out;
}

// 64 MiB of indented lines: formatting and writing them takes long enough to be interrupted.
const std::string kFull = Repeat("  x\n", 16u << 20);
const std::string kFormatted = Repeat("x\n", 16u << 20);

// How many descriptors of the process name a file whose path contains part.
int OpenCount(pid_t pid, std::string_view part) {
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd/";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    int count = 0;
    if (!dir) return count;
    while (const dirent* entry = readdir(dir.get())) {
        char target[PATH_MAX];
        const ssize_t n = readlink((folder + entry->d_name).c_str(), target, sizeof target);
        if (n > 0 && std::string_view(target, static_cast<std::size_t>(n)).find(part) !=
                         std::string_view::npos)
            ++count;
    }
    return count;
}

// Waits until the process has at least count descriptors of such files; false when it ended
// or 20 s passed first.
bool WaitUntilOpen(pid_t pid, std::string_view part, int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline)
        if (OpenCount(pid, part) >= count) return true;
    return false;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The signal comes once the tool writes its temporary file: it ends the tool (not an exit), the
// file is as it was and the temporary is gone. A round where the tool finished first is run
// again.
TEST(CliSignal, ASignalDuringTheWriteLeavesTheFileAndNoTemporary) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        int interrupted = 0;
        for (int round = 0; round < 10 && interrupted == 0; ++round) {
            dir.Write("big.bas", kFull);
            const ToolRun run = RunTool({"-i", "big.bas"}, {}, dir.path(), [&](pid_t pid) {
                if (WaitUntilOpen(pid, "/.big.bas.zorvane-", 1)) kill(pid, signal);
            });
            EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"big.bas"});
            if (run.exitCode == 0) {
                EXPECT_TRUE(ReadBytes(dir.path() / "big.bas") == kFormatted);
                continue;
            }
            EXPECT_EQ(run.exitCode, -1) << run.err;
            EXPECT_TRUE(ReadBytes(dir.path() / "big.bas") == kFull) << "the file was changed";
            ++interrupted;
        }
        EXPECT_GT(interrupted, 0) << "no round was interrupted";
    }
}

// A file with two names is written into once its new text is whole beside it; a signal that
// comes while it is (the tool holds the file open twice: the read and the write) waits until
// the file is whole, then ends the tool and takes the temporary away.
TEST(CliSignal, ASignalWhileALinkedFileIsWrittenIntoWaitsUntilItIsWhole) {
    TempDir dir;
    int held = 0;
    for (int round = 0; round < 10 && held == 0; ++round) {
        dir.Write("big.bas", kFull);
        fs::remove(dir.path() / "other.bas");
        fs::create_hard_link(dir.path() / "big.bas", dir.path() / "other.bas");
        bool writingInto = false;
        const ToolRun run = RunTool({"-i", "big.bas"}, {}, dir.path(), [&](pid_t pid) {
            writingInto = WaitUntilOpen(pid, "/big.bas", 2);
            kill(pid, SIGTERM);
        });
        EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"big.bas", "other.bas"}));
        const std::string now = ReadBytes(dir.path() / "other.bas");
        EXPECT_TRUE(now == kFull || now == kFormatted) << "a file of " << now.size() << " bytes";
        if (writingInto && run.exitCode == -1 && now == kFormatted) ++held;
    }
    EXPECT_GT(held, 0) << "no round's signal came while the file was written into";
}

TEST(CliSignal, TheNextWriteRemovesATemporaryOfAnEndedProcessOnly) {
    TempDir dir;
    dir.Write("a.bas", "SUB a\nx=1\nEND SUB\n");
    const std::string stale = ".a.bas.zorvane-" + std::to_string(EndedProcess()) + "-0";
    const std::string live = ".a.bas.zorvane-" + std::to_string(getpid()) + "-0";
    dir.Write(stale, "half a file");
    dir.Write(live, "being written");
    // --check writes nothing, and so removes nothing.
    EXPECT_EQ(RunTool({"--check", "a.bas"}, {}, dir.path()).exitCode, 1);
    std::vector<std::string> both = {stale, live, "a.bas"};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(Names(dir.path()), both);
    const ToolRun run = RunTool({"-i", "a.bas"}, {}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{live, "a.bas"}));
    EXPECT_EQ(ReadBytes(dir.path() / live), "being written");
}

} // namespace
