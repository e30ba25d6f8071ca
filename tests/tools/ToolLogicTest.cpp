// The pieces of Compile and Execute that need no window: arguments, the log test, the include
// folder, the numbered error texts and the look at a tool's file.
#include "settings/Settings.h"
#include "support/FifoWatchdog.h"
#include "tools/CompileAndExecute.h"
#include "tools/Launch.h"
#include "tools/ToolErrors.h"
#include "tools/ToolPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

using namespace std::string_literals;

// Checks the helpers behind starting the compiler and other tools by calling them directly,
// without starting a process. The tests follow a run: building the arguments, searching the log
// for errors, choosing the include folder, and turning a system error code into a number and that
// number into a message. The last test puts real files, a folder, a FIFO and a link on disk,
// because the functions it calls must tell these apart before opening anything.
TEST(CompilerArguments, JoinedAfterThePathTheyGiveTheCompilerLine) {
    const struct {
        std::string include;
        std::string programFolder;
        std::string line;
    } cases[] = {
        {"c:\\pbwin10\\velmont\\", "/opt/tools/",
         "/I\"c:\\pbwin10\\velmont\\\" \"/opt/tools/tempfiles/zorvane_temp.bas\"/L /Q"},
        {"/home/me/pb includes", "/home/me/my tools/",
         "/I\"/home/me/pb includes\" \"/home/me/my tools/tempfiles/zorvane_temp.bas\"/L /Q"},
        {"", "/p/", "/I\"\" \"/p/tempfiles/zorvane_temp.bas\"/L /Q"},
    };
    for (const auto& c : cases) {
        const QStringList arguments = CompilerArguments(c.include, c.programFolder);
        // The joined line has two separating spaces, so /L is part of the same argument as the
        // quoted source and /Q stands alone. An include folder with spaces stays inside one
        // argument, and an empty one still yields /I"".
        EXPECT_EQ(arguments.size(), 3);
        EXPECT_EQ(arguments.join(' ').toStdString(), c.line);
    }
}

TEST(CompileLog, OnlyTheWordErrorFollowedByASpaceCounts) {
    // Letter case is ignored, but the character after the word must be a space: "error \r\n"
    // counts, while "errors", "error:", a tab, a line break or the end of the log do not. The s
    // suffix keeps the leading zero bytes in the string, so the search must go on past them.
    const std::pair<std::string, bool> cases[] = {
        {"Error 426 in line 3", true},
        {"COMPILE ERROR 519", true},
        {"x eRRoR y", true},
        {"error \r\n", true},
        {"\0\0error 1"s, true},
        {"0 errors", false},
        {"error: none", false},
        {"error\t5", false},
        {"error\r\n5", false},
        {"no error", false},
        {"", false},
    };
    for (const auto& [log, errors] : cases) EXPECT_EQ(LogShowsErrors(log), errors) << log;
}

TEST(IncludeFolder, VelmontWhenTheFlagIsNotZero) {
    SettingsRecord s{};
    for (const auto& [flag, velmont] : {std::pair{1, true}, {0, false}, {2, true}, {-1, true}}) {
        s.UseVelmont = flag;
        // Comparing addresses shows that the result is the record's own field, not a copy, and
        // tells the two fields apart even if they hold the same text.
        EXPECT_EQ(&IncludeFolder(s), velmont ? &s.PathIncludeVM : &s.PathIncludePB) << flag;
    }
}

TEST(ToolErrors, TheMessageIsErrorTwoSpacesNumberAndDescription) {
    EXPECT_EQ(ErrorMessage(53).toStdString(), "Error  53 File not found");
    EXPECT_EQ(ErrorMessage(5).toStdString(), "Error  5 Illegal function call");
    // Includes each number the next test expects from ErrorNumber, so those failures all have a
    // description to show.
    for (int number : {5, 52, 53, 54, 55, 57, 58, 61, 64, 67, 68, 70, 71, 72, 75, 76})
        EXPECT_FALSE(ErrorDescription(number).isEmpty()) << number;
}

TEST(ToolErrors, SystemFailuresMapOntoTheTable) {
    // ENOENT alone is tried both ways: 53 when the file is missing, 76 when its folder is. Code 0,
    // a failure without a system error, gives 54.
    const struct {
        int code;
        bool folderMissing;
        int number;
    } cases[] = {
        {ENOENT, false, 53}, {ENOENT, true, 76},  {ENOTDIR, false, 76}, {EACCES, false, 70},
        {EPERM, false, 70},  {EROFS, false, 70},  {ENOSPC, false, 61},  {EFBIG, false, 61},
        {EIO, false, 57},    {EISDIR, false, 75}, {EMFILE, false, 67},  {0, false, 54},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorNumber(c.code, c.folderMissing), c.number) << c.code;
}

TEST(ToolFiles, OnlyARegularFileIsOpenedToLookForAWindowsProgram) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // The explicit length keeps the zero byte. The one-byte file below checks that a file too
    // short for the whole "MZ" mark is not taken for a Windows program.
    write("pbwin.exe", QByteArray("MZ\x90\0", 4));
    write("script.exe", "#!/bin/sh\n");
    write("short.exe", "M");
    ASSERT_TRUE(QDir().mkpath(path("folder.exe")));
    const std::string fifo = path("pipe.exe").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0755), 0);
    ASSERT_TRUE(QFile::link(path("pipe.exe"), path("link.exe")));
    // The regular files exist, so a failed start is reported as 70 whatever they contain; a
    // missing one gives 53. The link is judged by its target and gets the same kind and number as
    // the FIFO itself.
    const struct {
        QString path;
        QString kind;
        int startNumber;
        bool windows;
    } cases[] = {
        {path("pbwin.exe"), "", 70, true},
        {path("script.exe"), "", 70, false},
        {path("short.exe"), "", 70, false},
        {path("folder.exe"), "a folder", 75, false},
        {path("pipe.exe"), "a FIFO (named pipe)", 54, false},
        {path("link.exe"), "a FIFO (named pipe)", 54, false},
        {"/dev/null", "a device", 54, false},
        {path("missing.exe"), "", 53, false},
    };
    // Made once the FIFO exists and kept alive across the loop: if a call blocks opening the FIFO,
    // the watchdog releases it after five seconds and the check below fails instead of the test
    // hanging.
    const FifoWatchdog watchdog(fifo, std::chrono::seconds(5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(SpecialFileKind(c.path), c.kind);
        EXPECT_EQ(IsWindowsProgram(c.path), c.windows);
        EXPECT_EQ(StartErrorNumber(c.path), c.startNumber);
    }
    EXPECT_FALSE(watchdog.Fired()) << "the FIFO was opened";
}
