// Mapped files: the bytes of the file in place, and an error, never a crash, when another
// process truncates or rewrites the file while they are in use.
#include "fileio/MappedFile.h"
#include "fileio/AtomicWrite.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own, named from the process id and the test name, so that
// test processes running side by side do not share files. The tests put a file there, map it, and
// in some cases change it on disk while the mapping is still held. Verify is then asked whether
// the bytes handed out still match the file.
class Mapped : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) /
               ("zorvane-mapped-" + std::to_string(getpid()) + "-" + info->name());
        // Entries left under the same name by a killed run would make mkfifo and symlink fail with
        // EEXIST and upset the count of directory entries.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    // The stream is a temporary that closes at the semicolon, so the bytes have reached the file
    // before the caller maps it.
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

TEST_F(Mapped, GivesEveryByteOfTheFile) {
    std::string bytes = "SUB Main\r\n";
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
    // The full content is 10 + 256 + 3,145,728 = 3,145,994 bytes. Its 300-byte prefix still holds
    // all 256 byte values, followed by 34 of the x's.
    bytes += std::string(3 << 20, 'x');
    // Empty and small files are read, large ones mapped.
    for (const std::string& content : {std::string(), bytes.substr(0, 300), bytes}) {
        Put(File("a.bas"), content);
        MappedFile file;
        ASSERT_EQ(MapWholeFile(File("a.bas"), file), std::nullopt);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of content.
        EXPECT_TRUE(file.Bytes() == content);
        EXPECT_EQ(file.Stamp().size, static_cast<std::int64_t>(content.size()));
        EXPECT_EQ(file.Verify(), std::nullopt);
    }
}

TEST_F(Mapped, RefusesWhatAReadRefuses) {
    fs::create_directory(File("folder.bas"));
    // A plain open of a FIFO for reading waits for a writer, so an implementation that opened it
    // that way would hang here instead of failing.
    ASSERT_EQ(mkfifo(File("pipe.bas").c_str(), 0644), 0);
    Put(File("real.bas"), "text");
    // The target is relative to the link's own directory, so it exists, and the error can only
    // come from refusing the link itself.
    ASSERT_EQ(symlink("real.bas", File("link.bas").c_str()), 0);
    const std::pair<std::string, std::string> cases[] = {
        {File("gone.bas"), std::strerror(ENOENT)},
        {File("folder.bas"), std::strerror(EISDIR)},
        {File("pipe.bas"), "not a regular file"},
        {File("link.bas"), std::strerror(ELOOP)},
    };
    for (const auto& [path, reason] : cases) {
        MappedFile file;
        const auto error = MapWholeFile(path, file, {.refuseLink = true});
        ASSERT_TRUE(error.has_value()) << path;
        EXPECT_EQ(error->Message(), path + ": " + reason);
        EXPECT_TRUE(file.Bytes().empty());
    }
}

TEST_F(Mapped, ATruncationWhileInUseReadsAsZeroBytesAndFailsTheCheck) {
    const std::size_t size = 8 << 20;
    Put(File("a.bas"), std::string(size, 'x'));
    MappedFile file;
    ASSERT_EQ(MapWholeFile(File("a.bas"), file), std::nullopt);
    ASSERT_EQ(truncate(File("a.bas").c_str(), 4096), 0);
    // Every page is read, those past the new end too: no SIGBUS ends the program.
    std::size_t xs = 0;
    for (const char c : file.Bytes()) xs += c == 'x';
    // The first 4096 bytes survive the cut and must still read as x. A count equal to the full
    // 8,388,608 would mean that the truncation never showed in the bytes.
    EXPECT_GE(xs, 4096u);
    EXPECT_LT(xs, size);
    const auto error = file.Verify();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message(), File("a.bas") + ": " + kFileChangedWhileRead);
}

TEST_F(Mapped, ARewriteWhileInUseFailsTheCheck) {
    Put(File("a.bas"), std::string(kMapFrom, 'o')); // large enough to be mapped
    MappedFile file;
    ASSERT_EQ(MapWholeFile(File("a.bas"), file), std::nullopt);
    // UTIME_OMIT leaves the access time alone. The modification time becomes a fixed second in
    // 2001, so it differs from that of the mapped file even where the clock is too coarse to tell
    // two quick writes apart.
    struct timespec later[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    // Opening with in and out together does not truncate, so only the first three bytes change and
    // the size stays at kMapFrom. A check of the size alone would miss this.
    std::ofstream(File("a.bas"), std::ios::binary | std::ios::in | std::ios::out) << "new";
    ASSERT_EQ(utimensat(AT_FDCWD, File("a.bas").c_str(), later, 0), 0);
    const auto error = file.Verify();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->reason, kFileChangedWhileRead);
}

TEST_F(Mapped, AnAtomicWriteLeftBeforeItsCommitLeavesTheFileAndNoTemporary) {
    Put(File("a.bas"), "old");
    {
        // The inner scope ends the writer's life without a Commit, so its destructor has to
        // discard what was written.
        AtomicFileWriter writer;
        ASSERT_EQ(writer.Open(File("a.bas")), std::nullopt);
        ASSERT_EQ(writer.Write("new bytes"), std::nullopt);
    }
    EXPECT_EQ(Get(File("a.bas")), "old");
    // The one entry is a.bas; a temporary left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    AtomicFileWriter writer;
    ASSERT_EQ(writer.Open(File("a.bas")), std::nullopt);
    for (const char* piece : {"new ", "bytes"}) ASSERT_EQ(writer.Write(piece), std::nullopt);
    ASSERT_EQ(writer.Commit(), std::nullopt);
    EXPECT_EQ(Get(File("a.bas")), "new bytes");
}

} // namespace
