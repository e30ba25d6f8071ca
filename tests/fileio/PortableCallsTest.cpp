// The file layer's calls that the tool commands make, run alike on both systems: the tools
// number their failures by the codes, so each gives the errno POSIX names for its reason, and
// one that fails changes nothing.
#include "fileio/PathChanges.h"
#include "fileio/PathInfo.h"
#include "fileio/ReadFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the calls in a fresh folder named from the steady clock. The current folder belongs to the
// whole process and one test changes it, so it is saved before each test and restored after.
class PortableCalls : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        folder_ = fs::temp_directory_path() / ("zorvane-changes-" + std::to_string(now));
        fs::create_directories(folder_);
        before_ = fs::current_path();
    }
    void TearDown() override {
        // Leaving comes before removing: Windows does not delete a folder that is some process's
        // current one, and elsewhere the next SetUp would ask for a current path that no longer
        // exists.
        fs::current_path(before_);
        fs::remove_all(folder_);
    }
    std::string PathOf(const std::string& name) const { return Utf8Path(folder_ / FsPath(name)); }
    // Directory iteration has no set order, so the names are sorted to compare with a fixed list.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_))
            names.push_back(Utf8Path(e.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    fs::path before_;
};

TEST_F(PortableCalls, PathChangesGiveTheReasonOfEachFailure) {
    std::ofstream(folder_ / "file.bas") << "x";
    std::ofstream(folder_ / "kept.bas") << "x";
#ifdef _WIN32
    constexpr int kFolderAsFile = EACCES;
#else
    constexpr int kFolderAsFile = EISDIR;
#endif
    // The order of the cases matters, since they share one folder. The first makes "work", which
    // the second finds in the way, the fifth fails to remove as a file, and the last enters. Each
    // lambda runs only when the loop reaches it.
    const struct {
        const char* what;
        std::function<int()> change;
        int code;
    } cases[] = {
        {"a new folder", [&] { return MakeFolder(PathOf("work")); }, 0},
        {"the folder again", [&] { return MakeFolder(PathOf("work")); }, EEXIST},
        {"a folder in a missing one", [&] { return MakeFolder(PathOf("none/work")); }, ENOENT},
        {"a missing file", [&] { return RemoveFile(PathOf("none.bas")); }, ENOENT},
        {"a folder as a file", [&] { return RemoveFile(PathOf("work")); }, kFolderAsFile},
        {"a file", [&] { return RemoveFile(PathOf("file.bas")); }, 0},
        {"into a missing folder", [&] { return ChangeCurrentFolder(PathOf("none")); }, ENOENT},
        {"into a file", [&] { return ChangeCurrentFolder(PathOf("kept.bas")); }, ENOTDIR},
        {"into the folder", [&] { return ChangeCurrentFolder(PathOf("work")); }, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.change(), c.code) << c.what;
    // equivalent compares the folders themselves, not their spelling, so a temporary path that
    // goes through a link still matches.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder_ / "work"));
    // Only the successful changes show: file.bas is gone, "work" outlived RemoveFile, and no
    // "none" was created on the way to "none/work".
    EXPECT_EQ(Names(), (std::vector<std::string>{"kept.bas", "work"}));
}

// What decides whether a chosen program is a Windows program: its first bytes, and nothing read
// from what is not a regular file.
TEST_F(PortableCalls, TheStartOfAFileIsAsManyBytesAsItHas) {
    std::ofstream(folder_ / "long.exe", std::ios::binary) << "MZ, then the rest";
    std::ofstream(folder_ / "short.exe", std::ios::binary) << "M";
    // Opening the stream is enough to create the file, with no bytes in it.
    std::ofstream(folder_ / "empty.exe", std::ios::binary);
    fs::create_directory(folder_ / "folder.exe");
    const struct {
        const char* name;
        std::string start;
        int code;
    } cases[] = {
        {"long.exe", "MZ", 0},      {"short.exe", "M", 0},       {"empty.exe", "", 0},
        {"folder.exe", "", EISDIR}, {"missing.exe", "", ENOENT},
    };
    for (const auto& c : cases) {
        // The old content has to be replaced in every case, so a failed read must leave the string
        // empty and not still holding "stale".
        std::string start = "stale";
        const auto error = ReadFileStart(PathOf(c.name), 2, start);
        // An absent error counts as 0, which lets successes and failures share one table. Asking
        // for two bytes of a one-byte file is a success.
        EXPECT_EQ(error ? error->code : 0, c.code) << c.name;
        EXPECT_EQ(start, c.start) << c.name;
    }
}

} // namespace
