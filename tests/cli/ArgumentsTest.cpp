// Wildcards in arguments, as the Windows build expands them itself (no shell does it there).
#include "cli/Arguments.h"
#include "fileio/AtomicWrite.h"
#include "fileio/PathInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The pattern has to cover the whole name, so *.bas refuses a.bas.bak, and *.* wants a real dot,
// which README lacks. A ? stands for one character, not one byte: the two bytes C3 A9 fill a
// single one.
TEST(Wildcards, MatchAsWindowsMatchesNames) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.bas", "a.bas", true},        {"*.bas", "A.BAS", true},
        {"*.bas", "a.basic", false},     {"*.bas", "a.bas.bak", false},
        {"*.*", "README", false},        {"*", ".zorvane.ini", true},
        {"?.inc", "x.inc", true},        {"?.inc", "xy.inc", false},
        {"?.inc", "\xC3\xA9.inc", true}, {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbY", false},        {"*x*", "abc", false},
        {"main.bas", "MAIN.bas", true},  {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(Wildcards, ExpandToTheSortedNamesWithTheFolderAsWritten) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "zorvane-wildcards";
    // A run that stopped halfway leaves its files here, and an extra .inc among them would change
    // the expansion checked below.
    fs::remove_all(folder);
    fs::create_directories(folder / "src");
    // Written out of order, so the sorted result cannot come from the order of creation. A false
    // result means the file was written.
    for (const char* name : {"b.inc", "a.inc", "c.bas", "src/d.inc", "\xC3\xA9.inc"})
        ASSERT_FALSE(WriteFileAtomically(Utf8Path(folder / FsPath(name)), "x\r\n"));
    const std::string base = Utf8Path(folder) + NativeSeparator();

    // src/d.inc stays out: the star does not reach into subfolders. C3 A9 sorts last because its
    // first byte is above the ASCII letters.
    EXPECT_EQ(ExpandWildcards(base + "*.inc"),
              (std::vector<std::string>{base + "a.inc", base + "b.inc", base + "\xC3\xA9.inc"}));
    EXPECT_EQ(ExpandWildcards(base + "src" + NativeSeparator() + "*.inc"),
              (std::vector<std::string>{base + "src" + NativeSeparator() + "d.inc"}));
    // Nothing matches: the argument stays, and the run says that no such file exists.
    EXPECT_EQ(ExpandWildcards(base + "*.txt"), (std::vector<std::string>{base + "*.txt"}));
    // No wildcard, or an option: left alone.
    EXPECT_EQ(ExpandWildcards(base + "c.bas"), (std::vector<std::string>{base + "c.bas"}));
    EXPECT_EQ(ExpandWildcards("--lines=*"), (std::vector<std::string>{"--lines=*"}));
    fs::remove_all(folder);
}

} // namespace
