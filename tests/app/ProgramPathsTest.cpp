// Portable or installed: decided from where files/ is found.
#include "app/ProgramPaths.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks how FindProgramPaths chooses its folders from the program's path and from where a files
// folder lies. Each test builds a small tree in its own temporary folder through Layout, passes
// the path of a program it never creates, and compares the strings returned. The folders are
// expected to end in a slash, which Path strips, so the tests add it back. The tree goes when its
// Layout is destroyed.
struct Layout {
    QTemporaryDir dir;
    std::string Path(const char* relative) const {
        return QDir::cleanPath(dir.filePath(relative)).toStdString();
    }
    void Make(const char* folder) const { QDir().mkpath(dir.filePath(folder)); }
};

TEST(ProgramPaths, FilesBesideTheProgramKeepEverythingBesideIt) {
    Layout layout;
    layout.Make("bin/files");
    layout.Make("share/zorvane/files"); // beside wins over an installed tree
    const ProgramPaths paths = FindProgramPaths(QString::fromStdString(layout.Path("bin/zorvane")));
    EXPECT_FALSE(paths.installed);
    EXPECT_EQ(paths.programFolder, layout.Path("bin") + "/");
    EXPECT_EQ(paths.iniPath, layout.Path("bin/zorvane.ini"));
    EXPECT_EQ(paths.workBase, layout.Path("bin") + "/");
}

TEST(ProgramPaths, AnInstalledCopyUsesTheUsersFolders) {
    Layout layout;
    layout.Make("prefix/bin");
    layout.Make("prefix/share/zorvane/files");
    // The switch is process-wide, so it has to be on both for the call under test and while the
    // expected locations are read.
    QStandardPaths::setTestModeEnabled(true); // the user's folders under a test location
    const ProgramPaths paths =
        FindProgramPaths(QString::fromStdString(layout.Path("prefix/bin/zorvane")));
    const std::string config =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString();
    const std::string data =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    QStandardPaths::setTestModeEnabled(false);
    EXPECT_TRUE(paths.installed);
    EXPECT_EQ(paths.programFolder, layout.Path("prefix/share/zorvane") + "/");
    EXPECT_EQ(paths.iniPath, config + "/zorvane.ini");
    EXPECT_EQ(paths.workBase, data + "/");
    // writableLocation only names a folder, so its existence has to be checked separately.
    EXPECT_TRUE(QDir(QString::fromStdString(config)).exists()) << "made for the first save";
    EXPECT_EQ(paths.iniPath.find(layout.Path("prefix/bin")), std::string::npos);
}

// With neither bin/files nor share/zorvane/files present, the ini file is still expected beside
// the program.
TEST(ProgramPaths, NoFilesAnywhereStaysPortable) {
    Layout layout;
    layout.Make("bin");
    const ProgramPaths paths = FindProgramPaths(QString::fromStdString(layout.Path("bin/zorvane")));
    EXPECT_FALSE(paths.installed);
    EXPECT_EQ(paths.iniPath, layout.Path("bin/zorvane.ini"));
}

} // namespace
