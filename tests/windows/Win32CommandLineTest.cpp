// zorvane-format.exe run as a Windows user runs it: -i over a tree that holds a read-only file
// and a file another process holds without sharing it, arguments with wildcards and
// Unix-style paths.
#include "fileio/AtomicWrite.h"
#include "fileio/PathInfo.h"
#include "fileio/ReadFile.h"
#include "fileio/Win32Text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Ran {
    DWORD code = 0;
    std::string out, err;
};

std::string ReadBack(const fs::path& path) {
    std::string bytes;
    ReadWholeFile(Utf8Path(path), bytes);
    return bytes;
}

// Runs the .exe with the command line given (after its name) in folder, its output in files.
Ran Launch(const std::wstring& arguments, const fs::path& folder) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const fs::path out = folder / "..\\run.out", err = folder / "..\\run.err";
    const HANDLE outFile = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE errFile = CreateFileW(err.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = outFile;
    start.hStdError = errFile;
    PROCESS_INFORMATION process{};
    std::wstring line = L"\"" + WideOf(ZORVANE_FORMAT_EXE) + L"\" " + arguments;
    Ran ran;
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                       &start, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &ran.code);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    } else {
        ran.code = 0xFFFFFFFF;
    }
    CloseHandle(outFile);
    CloseHandle(errFile);
    ran.out = ReadBack(out);
    ran.err = ReadBack(err);
    return ran;
}

class Win32CommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        // In the current folder, so that the path without its drive names the same folder on
        // Windows (the current drive) and under Wine (which takes "/x" for a Unix path).
        folder_ = fs::current_path() /
                  ("zorvane-cli-" + std::to_string(GetCurrentProcessId()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
                  "tree";
        fs::remove_all(folder_.parent_path());
        fs::create_directories(folder_ / "src");
    }
    void TearDown() override {
        for (const auto& entry : fs::recursive_directory_iterator(folder_.parent_path()))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(folder_.parent_path());
    }
    void Put(const char* name, std::string_view bytes) {
        ASSERT_FALSE(WriteFileAtomically(Utf8Path(folder_ / name), bytes));
    }
    std::vector<std::string> Names(const char* sub) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_ / sub))
            names.push_back(Utf8Path(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

constexpr std::string_view kUnformatted = "SUB A\r\nPRINT 1\r\nEND SUB\r\n";
constexpr std::string_view kFormatted = "SUB A\r\n   PRINT 1\r\nEND SUB\r\n";

TEST_F(Win32CommandLine, InPlaceOverATreeWithReadOnlyAndLockedFilesLosesNothing) {
    for (const char* name : {"src\\a.bas", "src\\b.bas", "src\\ro.bas", "src\\locked.bas"})
        Put(name, kUnformatted);
    ASSERT_TRUE(SetFileAttributesW((folder_ / "src\\ro.bas").c_str(), FILE_ATTRIBUTE_READONLY));
    const HANDLE lock =
        CreateFileW((folder_ / "src\\locked.bas").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    const Ran ran = Launch(L"-i src", folder_);
    CloseHandle(lock);

    EXPECT_EQ(ran.code, 2u) << ran.err;
    EXPECT_EQ(ran.err, "zorvane-format: src\\locked.bas: the file is in use by another program\n"
                       "zorvane-format: src\\ro.bas: the file is read-only; left as it is\n");
    EXPECT_EQ(ReadBack(folder_ / "src\\a.bas"), kFormatted);
    EXPECT_EQ(ReadBack(folder_ / "src\\b.bas"), kFormatted);
    EXPECT_EQ(ReadBack(folder_ / "src\\ro.bas"), kUnformatted);
    EXPECT_EQ(ReadBack(folder_ / "src\\locked.bas"), kUnformatted);
    EXPECT_TRUE(GetFileAttributesW((folder_ / "src\\ro.bas").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Names("src"), (std::vector<std::string>{"a.bas", "b.bas", "locked.bas", "ro.bas"}));
}

// A rewritten file keeps its attributes (hidden, archive), as ReplaceFileW keeps them.
TEST_F(Win32CommandLine, InPlaceKeepsTheFilesAttributes) {
    Put("src\\h.bas", kUnformatted);
    ASSERT_TRUE(SetFileAttributesW((folder_ / "src\\h.bas").c_str(), FILE_ATTRIBUTE_HIDDEN));
    const Ran ran = Launch(L"-i src\\h.bas", folder_);
    EXPECT_EQ(ran.code, 0u) << ran.err;
    EXPECT_EQ(ReadBack(folder_ / "src\\h.bas"), kFormatted);
    EXPECT_TRUE(GetFileAttributesW((folder_ / "src\\h.bas").c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

// Wildcards are expanded as a Windows user expects, "/x" is a path and not an option, and a
// pattern that matches nothing is named as a missing file.
TEST_F(Win32CommandLine, WildcardsAndUnixStylePathsAreArguments) {
    Put("src\\a.inc", kUnformatted);
    Put("src\\b.inc", kFormatted);
    Put("src\\c.bas", kUnformatted);
    Ran ran = Launch(L"--check src\\*.inc", folder_);
    EXPECT_EQ(ran.code, 1u) << ran.err;
    EXPECT_EQ(ran.out, "src\\a.inc\n");
    // Quotes group a name with blanks, as the C runtime splits a command line.
    Put("src\\a b.bas", kUnformatted);
    ran = Launch(L"--check \"src\\a b.bas\" src\\c.bas", folder_);
    EXPECT_EQ(ran.out, "src\\a b.bas\nsrc\\c.bas\n") << ran.err;
    ran = Launch(L"--check *.txt", folder_);
    EXPECT_EQ(ran.code, 2u);
    EXPECT_EQ(ran.err, "zorvane-format: *.txt: No such file or directory\n");
    const std::string unix = Utf8Path(folder_ / "src" / "c.bas");
    std::string slashes = unix.substr(2); // the drive letter left off
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    ran = Launch(WideOf(slashes), folder_);
    EXPECT_EQ(ran.code, 0u) << ran.err;
    EXPECT_EQ(ran.out, kFormatted);
}

} // namespace
