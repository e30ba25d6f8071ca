// The Win32 part of the file layer: what POSIX tests check with chmod, fork and symbolic links,
// here with the read-only attribute, a file another handle holds without sharing it and a
// reparse point; and the faults a port without it showed (text mode, zero file identities,
// rename over an existing file, ANSI file names).
#include "fileio/AtomicWrite.h"
#include "fileio/MappedFile.h"
#include "fileio/PathInfo.h"
#include "fileio/ReadFile.h"
#include "fileio/Win32Text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Win32FileLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of each test's own: a folder swept for stale temporaries is left alone for a
        // second.
        folder_ = fs::temp_directory_path() /
                  ("zorvane-win32-" + std::to_string(GetCurrentProcessId()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(folder_);
    }
    std::string PathOf(const std::string& name) const { return Utf8Path(folder_ / FsPath(name)); }
    std::vector<std::string> Names() const {
        std::vector<FolderEntry> entries;
        EXPECT_EQ(ListFolder(Utf8Path(folder_), entries), 0);
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(e.name);
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Read(const std::string& path) {
        std::string bytes;
        EXPECT_FALSE(ReadWholeFile(path, bytes));
        return bytes;
    }

    fs::path folder_;
};

// Every byte the source files of PowerBASIC programs hold comes back as it went out.
TEST_F(Win32FileLayer, BytesGoInAndOutUnchanged) {
    const std::string contents[] = {
        "SUB A\r\nEND SUB\r\n", // CR LF: no CR taken off or added
        "SUB A\nEND SUB\n",     // LF: no CR added
        std::string("A\x1A"
                    "B\r\n",
                    5),             // Ctrl+Z is no end of file
        std::string("A\0B\r\n", 5), // NUL
        "\x80\x81\x9D\xE9\xFF\r\n", // ANSI bytes, undefined ones included
        std::string(3 << 20, '\n'), // large enough to be mapped on POSIX
    };
    const std::string path = PathOf("bytes.bas");
    for (const std::string& bytes : contents) {
        ASSERT_FALSE(WriteFileAtomically(path, bytes));
        EXPECT_EQ(Read(path), bytes);
        MappedFile file;
        ASSERT_FALSE(MapWholeFile(path, file));
        EXPECT_EQ(file.Bytes(), bytes);
        EXPECT_FALSE(file.Verify());
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"bytes.bas"})); // no temporary left
}

// The identity of a file from an open handle and from its path agree and tell files apart; a
// write's stamp is what the next unchanged-since check compares with.
TEST_F(Win32FileLayer, StampsTellFilesApartAndAgreeByHandleAndByPath) {
    const std::string a = PathOf("a.bas"), b = PathOf("b.bas");
    FileStamp writtenA, writtenB;
    ASSERT_FALSE(WriteFileAtomically(a, "a\r\n", {.written = &writtenA}));
    ASSERT_FALSE(WriteFileAtomically(b, "b\r\n", {.written = &writtenB}));
    std::string bytes;
    FileStamp readA;
    ASSERT_FALSE(ReadWholeFile(a, bytes, {}, &readA));
    EXPECT_EQ(readA, writtenA);
    EXPECT_EQ(FileOnDisk(a), std::optional<std::optional<FileStamp>>(readA));
    EXPECT_NE(readA.inode, 0u);
    EXPECT_NE(std::pair(writtenA.device, writtenA.inode),
              std::pair(writtenB.device, writtenB.inode));
    PathInfo info;
    ASSERT_EQ(StatPath(a, false, info), 0);
    EXPECT_EQ(info.kind, PathKind::Regular);
    EXPECT_EQ(info.stamp, readA);

    // Our own write is not taken for another program's; another program's is.
    ASSERT_FALSE(
        WriteFileAtomically(a, "a2\r\n", {.unchangedSince = &readA, .written = &writtenA}));
    EXPECT_FALSE(WriteFileAtomically(a, "a3\r\n", {.unchangedSince = &writtenA}));
    const auto refused = WriteFileAtomically(a, "a4\r\n", {.unchangedSince = &readA});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->refusal, FileError::Refusal::Changed);
    EXPECT_EQ(Read(a), "a3\r\n");
    EXPECT_EQ(FileOnDisk(PathOf("missing.bas")),
              std::optional<std::optional<FileStamp>>(std::optional<FileStamp>()));
}

// The read-only attribute is what chmod a-w is on POSIX: -i leaves such a file as it is.
TEST_F(Win32FileLayer, AReadOnlyFileIsRefusedAndKept) {
    const std::string path = PathOf("ro.bas");
    ASSERT_FALSE(WriteFileAtomically(path, "old\r\n"));
    ASSERT_TRUE(SetFileAttributesW(WideOf(path).c_str(), FILE_ATTRIBUTE_READONLY));
    const auto error = WriteFileAtomically(path, "new\r\n", {.refuseReadOnly = true});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->refusal, FileError::Refusal::ReadOnly);
    EXPECT_EQ(Read(path), "old\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"ro.bas"}));
}

// A file another program holds open without sharing it can be neither read nor replaced; the
// message says why, and the file and its folder are as they were once it is let go.
TEST_F(Win32FileLayer, AFileLockedByAnotherHandleLosesNothing) {
    const std::string path = PathOf("locked.bas");
    ASSERT_FALSE(WriteFileAtomically(path, "old\r\n"));
    const HANDLE lock = CreateFileW(WideOf(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    std::string bytes;
    const auto read = ReadWholeFile(path, bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->reason, "the file is in use by another program");
    EXPECT_TRUE(WriteFileAtomically(path, "new\r\n"));
    CloseHandle(lock);
    EXPECT_EQ(Read(path), "old\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"locked.bas"}));
}

// A reparse point is not followed by a walk, as a symbolic link is not on POSIX.
TEST_F(Win32FileLayer, AReparsePointIsALinkToTheWalk) {
    ASSERT_FALSE(WriteFileAtomically(PathOf("target.bas"), "x\r\n"));
    // Wine reports success and creates nothing.
    if (!CreateSymbolicLinkW(WideOf(PathOf("link.bas")).c_str(),
                             WideOf(PathOf("target.bas")).c_str(), 0) ||
        GetFileAttributesW(WideOf(PathOf("link.bas")).c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no symbolic links can be created here";
    PathInfo info;
    ASSERT_EQ(StatPath(PathOf("link.bas"), false, info), 0);
    EXPECT_EQ(info.kind, PathKind::Link);
    ASSERT_EQ(StatPath(PathOf("link.bas"), true, info), 0);
    EXPECT_EQ(info.kind, PathKind::Regular);
    std::vector<FolderEntry> entries;
    ASSERT_EQ(ListFolder(Utf8Path(folder_), entries), 0);
    for (const auto& e : entries)
        EXPECT_EQ(e.kind, e.name == "link.bas" ? PathKind::Link : PathKind::Regular) << e.name;
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(PathOf("link.bas"), bytes, {.refuseLink = true}));
}

// Names beyond the ANSI code page are found, listed and written.
TEST_F(Win32FileLayer, NamesBeyondTheAnsiCodePage) {
    const std::string name = "\xE2\x86\x92 \xD0\x96 \xC3\xA9.bas"; // arrow, Cyrillic, e acute
    ASSERT_FALSE(WriteFileAtomically(PathOf(name), "x\r\n"));
    EXPECT_EQ(Read(PathOf(name)), "x\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{name}));
}

// Temporaries that ended processes left behind are removed by the next write in the folder.
TEST_F(Win32FileLayer, StaleTemporariesOfEndedProcessesAreRemoved) {
    // No process has an id this high.
    const std::string stale = ".s.bas.zorvane-4000000000-0";
    const HANDLE file = CreateFileW(WideOf(PathOf(stale)).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    ASSERT_FALSE(WriteFileAtomically(PathOf("s.bas"), "x\r\n"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"s.bas"}));
}

TEST(Win32Paths, BackslashesDrivesAndSharesSeparateFolders) {
    struct Case {
        const char* path;
        const char* folder;
        bool absolute;
    };
    const Case cases[] = {
        {"Z:\\src\\x.bas", "Z:\\src\\", true},
        {"Z:/src/x.bas", "Z:/src/", true},
        {"C:x.bas", "C:", false},
        {"\\\\srv\\share\\x.bas", "\\\\srv\\share\\", true},
        {"src\\x.bas", "src\\", false},
        {"x.bas", "", false},
        {"/src/a.bas", "/src/", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
    }
}

} // namespace
