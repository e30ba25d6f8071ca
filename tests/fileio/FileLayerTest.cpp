// The one reader and the one atomic writer: every byte through, failures named, nothing lost.
#include "fileio/AtomicWrite.h"
#include "fileio/MappedFile.h"
#include "fileio/NativeHandle.h"
#include "fileio/ReadFile.h"
#include "support/EndedProcess.h"
#include "support/FileSizeLimit.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

class FileLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) /
               ("zorvane-fileio-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    static mode_t Mode(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(lstat(path.c_str(), &st), 0);
        return st.st_mode & 07777;
    }

    fs::path dir_;
};

std::string EveryByte() {
    std::string bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes + "\r\n\n\r\0end"; // a mixed line end and a NUL near the end
}

TEST_F(FileLayer, EveryByteGoesThroughBothWays) {
    const std::string path = File("a.bas");
    const std::string bytes = EveryByte();
    ASSERT_EQ(WriteFileAtomically(path, bytes), std::nullopt);
    EXPECT_EQ(Get(path), bytes);
    std::string read;
    ASSERT_EQ(ReadWholeFile(path, read), std::nullopt);
    EXPECT_EQ(read, bytes);
}

TEST_F(FileLayer, AShorterTextLeavesNoTailAndKeepsThePermissions) {
    const std::string path = File("a.bas");
    Put(path, std::string(10000, 'x'));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(WriteFileAtomically(path, "short"), std::nullopt);
    EXPECT_EQ(Get(path), "short");
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"a.bas"}) << "no temporary file left";
}

TEST_F(FileLayer, ANewFileGetsTheUsualPermissions) {
    const mode_t mask = umask(022);
    const auto error = WriteFileAtomically(File("new.bas"), "x");
    umask(mask);
    ASSERT_EQ(error, std::nullopt);
    EXPECT_EQ(Mode(File("new.bas")), 0644u);
}

TEST_F(FileLayer, ASymbolicLinkStaysAndItsFileIsWritten) {
    Put(File("real.bas"), "old");
    ASSERT_EQ(symlink("real.bas", File("link.bas").c_str()), 0);
    ASSERT_EQ(symlink("later.bas", File("dangling.bas").c_str()), 0);
    ASSERT_EQ(WriteFileAtomically(File("link.bas"), "new"), std::nullopt);
    ASSERT_EQ(WriteFileAtomically(File("dangling.bas"), "made"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(File("link.bas")));
    EXPECT_TRUE(fs::is_symlink(File("dangling.bas")));
    EXPECT_EQ(Get(File("real.bas")), "new");
    EXPECT_EQ(Get(File("later.bas")), "made");
}

TEST_F(FileLayer, WriteFailuresNameThePathAndTheStepAndKeepTheOldFile) {
    Put(File("plain"), "x");
    fs::create_directory(File("folder.bas"));
    ASSERT_EQ(mkfifo(File("pipe.bas").c_str(), 0644), 0);
    struct Case {
        std::string path, message, detail;
    };
    const Case cases[] = {
        {File("plain/a.bas"), File("plain/a.bas") + ": " + std::strerror(ENOTDIR),
         std::strerror(ENOTDIR)},
        {File("missing/a.bas"), File("missing/a.bas") + ": " + std::strerror(ENOENT),
         std::string("cannot create a temporary file: ") + std::strerror(ENOENT)},
        {File("folder.bas"), File("folder.bas") + ": " + std::strerror(EISDIR),
         std::strerror(EISDIR)},
        {File("pipe.bas"), File("pipe.bas") + ": not a regular file", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto error = WriteFileAtomically(c.path, "new");
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Message(), c.message);
        EXPECT_EQ(error->Detail(), c.detail);
    }
    EXPECT_EQ(Get(File("plain")), "x");
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder.bas", "pipe.bas", "plain"}));
}

TEST_F(FileLayer, ReadFailuresNameThePathAndTheReason) {
    fs::create_directory(File("folder.bas"));
    ASSERT_EQ(mkfifo(File("pipe.bas").c_str(), 0644), 0);
    ASSERT_EQ(symlink("loop.bas", File("loop.bas").c_str()), 0);
    const std::pair<std::string, std::string> cases[] = {
        {File("gone.bas"), std::strerror(ENOENT)},
        {File("folder.bas"), std::strerror(EISDIR)},
        {File("pipe.bas"), "not a regular file"},
        {File("loop.bas"), std::strerror(ELOOP)},
    };
    for (const auto& [path, reason] : cases) {
        std::string bytes = "stale";
        const auto error = ReadWholeFile(path, bytes);
        ASSERT_TRUE(error.has_value()) << path;
        EXPECT_EQ(error->Message(), path + ": " + reason);
        EXPECT_EQ(bytes, "");
        // The mapping reader refuses the same, with the same words.
        MappedFile mapped;
        const auto refused = MapWholeFile(path, mapped);
        ASSERT_TRUE(refused.has_value()) << path;
        EXPECT_EQ(refused->Message(), path + ": " + reason);
        EXPECT_TRUE(mapped.Bytes().empty());
    }
}

TEST_F(FileLayer, AMissingFileCanBeCreatedEmptyButNotAMissingFolder) {
    std::string bytes = "stale";
    EXPECT_EQ(ReadWholeFile(File("new.bas"), bytes, {.createMissing = true}), std::nullopt);
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(fs::is_regular_file(File("new.bas")));

    const auto error = ReadWholeFile(File("nowhere/new.bas"), bytes, {.createMissing = true});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, ENOENT);
    EXPECT_FALSE(fs::exists(File("nowhere")));
}

// A child process saves a large file and is killed part-way, at a later point each round: as soon
// as its temporary file appears, a quarter and half way through the bytes, once all are written
// (syncing or renaming), and in the last round not at all. What is on disk is the old file or the
// new one, whole.
TEST_F(FileLayer, AProgramKilledDuringASaveLeavesTheOldFileOrTheNewOne) {
    const std::string path = File("big.bas");
    const std::string oldText(1 << 20, 'o');
    std::string newText(64 << 20, 'n');
    for (std::size_t i = 0; i < newText.size(); i += 4096) newText[i] = '\n';
    const std::optional<std::size_t> killAt[] = {0, newText.size() / 4, newText.size() / 2,
                                                 newText.size(), std::nullopt};
    // The size of the save's temporary file, when there is one.
    const auto tempSize = [&]() -> std::optional<std::uintmax_t> {
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::error_code ec;
            const auto size = fs::file_size(e.path(), ec);
            if (e.path().filename().string().starts_with(".big.bas.zorvane-") && !ec) return size;
        }
        return std::nullopt;
    };
    int killedWhileWriting = 0;
    for (const auto& point : killAt) {
        SCOPED_TRACE(point ? std::to_string(*point) : "not killed");
        for (const auto& name : Names())
            if (name != "big.bas") fs::remove(dir_ / name); // what an earlier kill left behind
        Put(path, oldText);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(WriteFileAtomically(path, newText) ? 1 : 0);

        int status = 0;
        bool finished = false;
        while (point && !finished) {
            finished = waitpid(child, &status, WNOHANG) == child;
            const auto size = tempSize();
            if (!finished && size && *size >= *point) {
                ASSERT_EQ(kill(child, SIGKILL), 0);
                killedWhileWriting += *size < newText.size();
                break;
            }
        }
        if (!finished) {
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_EQ(killed, point.has_value() && !finished);
        const std::string now = Get(path);
        EXPECT_TRUE(now == oldText || now == newText)
            << "a file of " << now.size() << " bytes, neither the old one nor the new one";
        if (!killed) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_TRUE(now == newText);
        }
    }
    EXPECT_GT(killedWhileWriting, 0) << "no round stopped the save while it was writing";
    // The next save after a kill works as always.
    ASSERT_EQ(WriteFileAtomically(path, "after"), std::nullopt);
    EXPECT_EQ(Get(path), "after");
}

TEST_F(FileLayer, AFullDiskLeavesTheOldFileWhole) {
    const std::string path = File("a.bas");
    Put(path, "old text");
    std::optional<FileError> error;
    {
        FileSizeLimit full(100);
        error = WriteFileAtomically(path, std::string(1000, 'n'));
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Detail(), std::string("cannot write a temporary file: ") + strerror(EFBIG));
    EXPECT_EQ(Get(path), "old text");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.bas"});
}

} // namespace

namespace {

TEST_F(FileLayer, AReadOnlyFileIsRefusedOnlyWhenAsked) {
    // Open to every user: under root the scope below runs as "nobody".
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    const std::string kept = File("kept.bas");
    const std::string replaced = File("replaced.bas");
    for (const auto& path : {kept, replaced}) {
        Put(path, "old");
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    }
    std::optional<FileError> refused, allowed;
    {
        Unprivileged user;
        refused = WriteFileAtomically(kept, "new", {.refuseReadOnly = true});
        allowed = WriteFileAtomically(replaced, "new");
    }
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->Message(), kept + ": " + std::strerror(EACCES));
    EXPECT_EQ(Get(kept), "old");
    EXPECT_EQ(allowed, std::nullopt);
    EXPECT_EQ(Get(replaced), "new");
    EXPECT_EQ(Mode(replaced), 0444u);
}

} // namespace

namespace {

// Root passes the permission check, but a file no one may write is read-only all the same.
TEST_F(FileLayer, AFileWithoutAnyWritePermissionIsReadOnlyForEveryUser) {
    const std::string path = File("a.bas");
    Put(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const auto error = WriteFileAtomically(path, "new", {.refuseReadOnly = true});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message(), path + ": " + std::strerror(EACCES));
    EXPECT_EQ(error->refusal, FileError::Refusal::ReadOnly);
    EXPECT_EQ(Get(path), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.bas"});

    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(WriteFileAtomically(path, "new", {.refuseReadOnly = true}), std::nullopt);
    EXPECT_EQ(Get(path), "new");
}

// What another process may do between the read and the write: each leaves the file to it.
TEST_F(FileLayer, AWriteReplacesOnlyTheFileAsItWasRead) {
    const std::string path = File("a.bas");
    const timespec later[2] = {{2'000'000'000, 0}, {2'000'000'000, 0}};
    struct Case {
        const char* change;
        std::function<void()> act;
        const char* left; // what the file holds afterwards; nullptr: there is none
    };
    const Case cases[] = {
        {"nothing", nullptr, "new"},
        {"rewritten longer", [&] { Put(path, "other text"); }, "other text"},
        {"same size, later modification time",
         [&] {
             Put(path, "OLD");
             utimensat(AT_FDCWD, path.c_str(), later, 0);
         },
         "OLD"},
        {"replaced by another file",
         [&] {
             Put(File("b.bas"), "old");
             rename(File("b.bas").c_str(), path.c_str());
         },
         "old"},
        {"removed", [&] { fs::remove(path); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Put(path, "old");
        std::string bytes;
        FileStamp read;
        ASSERT_EQ(ReadWholeFile(path, bytes, {}, &read), std::nullopt);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(read, StampOf(st));
        if (c.act) c.act();
        const auto error = WriteFileAtomically(path, "new", {.unchangedSince = &read});
        if (c.act == nullptr) {
            EXPECT_EQ(error, std::nullopt);
        } else {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->refusal, FileError::Refusal::Changed);
            EXPECT_EQ(error->Message(), path + ": " + kFileChangedSinceRead);
        }
        EXPECT_EQ(fs::exists(path), c.left != nullptr);
        if (c.left) {
            EXPECT_EQ(Get(path), c.left);
        }
        EXPECT_LE(Names().size(), 1u) << "no temporary file left";
    }
}

// The stamp a write hands back is the file as it then stands, so a second write that expects it
// goes through, and one that expects the stamp from before the first is refused; a failed write
// leaves the stamp it was given alone.
TEST_F(FileLayer, AWriteGivesTheStampOfTheFileItLeft) {
    const std::string path = File("a.bas");
    Put(File("real.bas"), "old");
    ASSERT_EQ(symlink("real.bas", path.c_str()), 0);
    std::string bytes;
    FileStamp read;
    ASSERT_EQ(ReadWholeFile(path, bytes, {}, &read), std::nullopt);
    FileStamp written;
    ASSERT_EQ(
        WriteFileAtomically(path, "longer text", {.unchangedSince = &read, .written = &written}),
        std::nullopt);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0) << "the stamp is the file the link names";
    EXPECT_EQ(written, StampOf(st));
    EXPECT_EQ(written.size, 11);
    EXPECT_NE(written, read);

    FileStamp again = written;
    EXPECT_EQ(WriteFileAtomically(path, "third", {.unchangedSince = &written, .written = &again}),
              std::nullopt);
    EXPECT_NE(again, written);
    FileStamp untouched = again;
    const auto error =
        WriteFileAtomically(path, "fourth", {.unchangedSince = &read, .written = &untouched});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->refusal, FileError::Refusal::Changed);
    EXPECT_EQ(untouched, again);
    EXPECT_EQ(Get(path), "third");
}

TEST_F(FileLayer, ALinkCanBeRefusedInsteadOfFollowed) {
    Put(File("real.bas"), "text");
    ASSERT_EQ(symlink("real.bas", File("link.bas").c_str()), 0);
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(File("link.bas"), bytes), std::nullopt);
    EXPECT_EQ(bytes, "text");
    const auto error = ReadWholeFile(File("link.bas"), bytes, {.refuseLink = true});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, ELOOP);
    EXPECT_EQ(bytes, "");
}

// Mapped files: the bytes of the file in place, and an error, never a crash, when another
// process truncates or rewrites the file while they are in use.
TEST_F(FileLayer, AMappedFileGivesEveryByte) {
    std::string bytes = "SUB Main\r\n";
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
    bytes += std::string(3 << 20, 'x');
    // Empty and small files are read, large ones mapped.
    for (const std::string& content : {std::string(), bytes.substr(0, 300), bytes}) {
        Put(File("a.bas"), content);
        MappedFile file;
        ASSERT_EQ(MapWholeFile(File("a.bas"), file), std::nullopt);
        EXPECT_TRUE(file.Bytes() == content);
        EXPECT_EQ(file.Stamp().size, static_cast<std::int64_t>(content.size()));
        EXPECT_EQ(file.Verify(), std::nullopt);
    }
}

// A worker with a descriptor table of its own reads, maps and writes files as any thread does
// and keeps standard error; a descriptor the process opens after that is not in its table, and
// what the worker opens never shows in the process's.
TEST_F(FileLayer, AThreadWithItsOwnDescriptorTableReadsMapsAndWrites) {
    const std::string small = "SUB Main\r\nEND SUB\r\n";
    const std::string large(kMapFrom + 10, 'L');
    Put(File("small.bas"), small);
    Put(File("large.bas"), large);
    const auto openCount = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    const auto before = openCount();
    std::promise<void> tookTable;
    std::promise<int> openedLater;
    std::thread worker([&] {
        const bool own = UseOwnDescriptorTable();
        tookTable.set_value();
        const int later = openedLater.get_future().get();
        if (own) {
            errno = 0;
            EXPECT_EQ(fcntl(later, F_GETFD), -1);
            EXPECT_EQ(errno, EBADF);
        }
        EXPECT_NE(fcntl(StandardErrorHandle(), F_GETFD), -1);
        std::string bytes;
        ASSERT_EQ(ReadWholeFile(File("small.bas"), bytes), std::nullopt);
        EXPECT_EQ(bytes, small);
        MappedFile mapped;
        ASSERT_EQ(MapWholeFile(File("large.bas"), mapped), std::nullopt);
        EXPECT_TRUE(mapped.Bytes() == large);
        EXPECT_EQ(mapped.Verify(), std::nullopt);
        EXPECT_EQ(WriteFileAtomically(File("out.bas"), small), std::nullopt);
    });
    tookTable.get_future().get();
    const int later = open(File("small.bas").c_str(), O_RDONLY | O_CLOEXEC);
    openedLater.set_value(later);
    worker.join();
    ASSERT_GE(later, 0);
    close(later);
    EXPECT_EQ(openCount(), before);
    EXPECT_EQ(Get(File("out.bas")), small);
}

// Files read (not mapped) one after another on a thread share a buffer: each keeps its own
// bytes while it is in use, a short file read after a longer one ends at its own end, and a file
// kept after the buffer is gone keeps its bytes.
TEST_F(FileLayer, FilesReadInTurnEachGiveTheirOwnBytes) {
    const std::string longer(kMapFrom - 1, 'L');
    const std::string shorter = "SUB Main\r\nEND SUB\r\n";
    Put(File("long.bas"), longer);
    Put(File("short.bas"), shorter);
    MappedFile kept;
    {
        const ThreadReadBuffer reading;
        ASSERT_EQ(MapWholeFile(File("long.bas"), kept), std::nullopt);
    }
    EXPECT_TRUE(kept.Bytes() == longer);
    const ThreadReadBuffer reading;
    for (int round = 0; round < 2; ++round) {
        MappedFile first;
        ASSERT_EQ(MapWholeFile(File("long.bas"), first), std::nullopt);
        {
            MappedFile second;
            ASSERT_EQ(MapWholeFile(File("short.bas"), second), std::nullopt);
            EXPECT_TRUE(second.Bytes() == shorter);
        }
        EXPECT_TRUE(first.Bytes() == longer);
        // The same object again, and a new one, after the long file's buffer was handed back.
        ASSERT_EQ(MapWholeFile(File("short.bas"), first), std::nullopt);
        EXPECT_TRUE(first.Bytes() == shorter);
        MappedFile third;
        ASSERT_EQ(MapWholeFile(File("short.bas"), third), std::nullopt);
        EXPECT_TRUE(third.Bytes() == shorter);
        EXPECT_EQ(third.Verify(), std::nullopt);
    }
}

TEST_F(FileLayer, AFileCutWhileMappedReadsAsZeroBytesAndFailsTheCheck) {
    const std::size_t size = 8 << 20;
    Put(File("a.bas"), std::string(size, 'x'));
    MappedFile file;
    ASSERT_EQ(MapWholeFile(File("a.bas"), file), std::nullopt);
    ASSERT_EQ(truncate(File("a.bas").c_str(), 4096), 0);
    // Every page is read, those past the new end too: no SIGBUS ends the program.
    std::size_t xs = 0;
    for (const char c : file.Bytes()) xs += c == 'x';
    EXPECT_GE(xs, 4096u);
    EXPECT_LT(xs, size);
    const auto error = file.Verify();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message(), File("a.bas") + ": " + kFileChangedWhileRead);
}

TEST_F(FileLayer, AFileRewrittenWhileMappedFailsTheCheck) {
    Put(File("a.bas"), std::string(kMapFrom, 'o')); // large enough to be mapped
    MappedFile file;
    ASSERT_EQ(MapWholeFile(File("a.bas"), file), std::nullopt);
    struct timespec later[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    std::ofstream(File("a.bas"), std::ios::binary | std::ios::in | std::ios::out) << "new";
    ASSERT_EQ(utimensat(AT_FDCWD, File("a.bas").c_str(), later, 0), 0);
    const auto error = file.Verify();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->reason, kFileChangedWhileRead);
}

TEST_F(FileLayer, AnAtomicWriteLeftBeforeItsCommitLeavesTheFileAndNoTemporary) {
    Put(File("a.bas"), "old");
    {
        AtomicFileWriter writer;
        ASSERT_EQ(writer.Open(File("a.bas")), std::nullopt);
        ASSERT_EQ(writer.Write("new bytes"), std::nullopt);
    }
    EXPECT_EQ(Get(File("a.bas")), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    AtomicFileWriter writer;
    ASSERT_EQ(writer.Open(File("a.bas")), std::nullopt);
    for (const char* piece : {"new ", "bytes"}) ASSERT_EQ(writer.Write(piece), std::nullopt);
    ASSERT_EQ(writer.Commit(), std::nullopt);
    EXPECT_EQ(Get(File("a.bas")), "new bytes");
}

ino_t Inode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_ino;
}

// Of the temporaries beside a.bas, the next write of a.bas removes only those of ended processes
// that it could have made itself: regular files with one link.
TEST_F(FileLayer, AWriteRemovesTheStaleTemporariesOfItsFileAndNothingElse) {
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getpid());
    Put(File("a.bas"), "old");
    Put(File("victim"), "victim");
    for (const std::string& stale :
         {".a.bas.zorvane-" + ended + "-0", ".b.bas.zorvane-" + ended + "-0"})
        Put(File(stale), "stale");
    const std::vector<std::string> kept = {
        ".a.bas.zorvane-" + running + "-900",  // a running process's
        ".a.bas.zorvane-" + ended + "-1",      // a symbolic link
        ".a.bas.zorvane-" + ended + "-2",      // a folder
        ".a.bas.zorvane-" + ended + "-3",      // a second name of victim
        ".a.bas.zorvane-" + ended + "-4x",     // not a name the writer gives
        ".a.bas.zorvane-kept-" + ended + "-5", // formatted text kept after a failure
        ".a.bas.zorvane-123456789",            // no process id in it
        ".b.bas.zorvane-" + running + "-6",    // a running process's, of another file
        "b.bas.zorvane-" + ended + "-7",       // not hidden
        "..zorvane-" + ended + "-8",           // no file name in it
    };
    Put(File(kept[0]), "live");
    ASSERT_EQ(symlink("victim", File(kept[1]).c_str()), 0);
    fs::create_directory(File(kept[2]));
    ASSERT_EQ(link(File("victim").c_str(), File(kept[3]).c_str()), 0);
    for (std::size_t i = 4; i < kept.size(); ++i) Put(File(kept[i]), "other");

    ASSERT_EQ(WriteFileAtomically(File("a.bas"), "new"), std::nullopt);
    EXPECT_EQ(Get(File("a.bas")), "new");
    std::vector<std::string> expected = kept;
    expected.push_back("a.bas");
    expected.push_back("victim");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Get(File("victim")), "victim");
}

// keepLinks: the new content goes into the file itself once it is whole beside it; every name
// shows it. When that write fails halfway, the error names the file that holds the new content,
// and the next write does not take that file for a stale temporary.
TEST_F(FileLayer, AFileWithTwoNamesIsWrittenThroughAndAFailureKeepsTheNewText) {
    Put(File("a.bas"), "old text");
    ASSERT_EQ(link(File("a.bas").c_str(), File("b.bas").c_str()), 0);
    const ino_t inode = Inode(File("a.bas"));
    ASSERT_EQ(WriteFileAtomically(File("a.bas"), "new", {.keepLinks = true}), std::nullopt);
    EXPECT_EQ(Get(File("b.bas")), "new");
    EXPECT_EQ(Inode(File("a.bas")), inode);
    EXPECT_EQ(Inode(File("b.bas")), inode);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.bas", "b.bas"}));
    // Without the option the rename gives a.bas a file of its own, as before.
    ASSERT_EQ(WriteFileAtomically(File("b.bas"), "newer"), std::nullopt);
    EXPECT_NE(Inode(File("b.bas")), inode);
    EXPECT_EQ(Get(File("a.bas")), "new");
    fs::remove(File("b.bas"));
    ASSERT_EQ(link(File("a.bas").c_str(), File("b.bas").c_str()), 0);

    const std::string text(8192, 'n');
    AtomicFileWriter writer;
    ASSERT_EQ(writer.Open(File("a.bas"), {.keepLinks = true}), std::nullopt);
    ASSERT_EQ(writer.Write(text), std::nullopt);
    std::optional<FileError> error;
    {
        const FileSizeLimit full(1000);
        error = writer.Commit();
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, EFBIG);
    EXPECT_EQ(error->step, "cannot write into the file");
    const std::string kept = ".a.bas.zorvane-kept-" + std::to_string(getpid()) + "-";
    EXPECT_EQ(fs::path(error->keptIn).filename().string().rfind(kept, 0), 0u) << error->keptIn;
    EXPECT_EQ(Get(error->keptIn), text);
    EXPECT_EQ(Inode(File("b.bas")), inode);

    ASSERT_EQ(WriteFileAtomically(File("a.bas"), "again", {.keepLinks = true}), std::nullopt);
    EXPECT_EQ(Get(File("b.bas")), "again");
    EXPECT_EQ(Get(error->keptIn), text);
}

} // namespace
