// files/pb-wine.sh, the wrapper that runs a Windows tool through Wine, against stand-ins for
// wine and winepath placed on the PATH.
#include "tools/CompileAndExecute.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Runs the real wrapper script through links, with fake wine and winepath scripts found first on
// the PATH. SetUp builds the tool folder, the fakes and a program folder; Run starts a link and
// keeps its exit code and error output; the fake wine records its folder and arguments in a file
// that WineSaw reads back. Tests compare that record with paths built by Windows, which mirrors
// the fake winepath. GoogleTest makes a new fixture for each test, so the folder and the record
// start out empty.
class WrapperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Ends in a slash, so relative names are simply appended to it throughout.
        root_ = dir_.path().toStdString() + "/";
        ASSERT_TRUE(QDir().mkpath(Q(root_ + "pb tools")));
        ASSERT_TRUE(QDir().mkpath(Q(root_ + "stand-ins")));
        ASSERT_TRUE(QDir().mkpath(Q(root_ + "my program/tempfiles")));
        Write("pb tools/pbwin.exe", "MZ", 0644);
        Write("pb tools/pbedit.exe", "MZ", 0644);
        // The wrapper finds its program from the link's own name: pbwin-wine.exe leads to
        // pbwin.exe beside it. The last two links lead nowhere: there is no other.exe, and
        // pbwin.sh lacks the -wine.exe ending although pbwin.exe exists.
        for (const char* link : {"pb tools/pbwin-wine.exe", "pb tools/pbedit-wine.exe",
                                 "pb tools/other-wine.exe", "pb tools/pbwin.sh"})
            ASSERT_TRUE(QFile::link(QStringLiteral(ZORVANE_WRAPPER), Q(root_ + link)));
        // The folder line overwrites the record and the arguments are appended, so the file
        // describes just the latest start of wine.
        Write("stand-ins/wine",
              "#!/bin/sh\nout='" + root_ +
                  "wine.args'\npwd -P > \"$out\"\n"
                  "for a do printf '%s\\n' \"$a\" >> \"$out\"; done\n",
              0755);
        // Fails for a path holding "unmappable"; for one holding "blank" it prints an empty line
        // and succeeds, as winepath does for a path it cannot convert.
        Write("stand-ins/winepath",
              "#!/bin/sh\n[ \"$1\" = -w ] || exit 1\n"
              "case $2 in\n"
              "*unmappable*) echo \"winepath: no drive for $2\" >&2; exit 1 ;;\n"
              "*blank*) echo; exit 0 ;;\n"
              "esac\n"
              "printf 'Z:%s\\n' \"$2\" | tr / '\\\\'\n",
              0755);
    }

    static QString Q(const std::string& path) { return QString::fromStdString(path); }
    void Write(const std::string& relative, const std::string& bytes, mode_t mode) {
        QFile file(Q(root_ + relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // Flushes the bytes before the file is used. The mode is then set explicitly because a
        // newly created file is not executable, and the fake scripts must be.
        file.close();
        ASSERT_EQ(chmod((root_ + relative).c_str(), mode), 0);
    }
    // Runs the link in the program's folder as the window would; returns the exit code.
    int Run(const std::string& link, const QStringList& arguments, const std::string& folder) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Replaces the whole PATH, so an installed wine cannot come before the fake one; the
        // system folders stay for the shell tools the scripts call, such as tr.
        env.insert("PATH", Q(root_ + "stand-ins:/usr/bin:/bin"));
        // A WINE variable from the tester's environment must not influence which program the
        // wrapper starts.
        env.remove("WINE");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(Q(folder));
        process.start(Q(root_ + link), arguments);
        // Also fails when the process could not be started at all.
        EXPECT_TRUE(process.waitForFinished(20000));
        errors_ = process.readAllStandardError().toStdString();
        return process.exitCode();
    }
    // What wine was given: its current folder, then its arguments, one a line.
    std::string WineSaw() const {
        QFile file(Q(root_ + "wine.args"));
        // A missing record gives an empty string, meaning that wine has not run in this test.
        // Nothing deletes the record between runs, so a check for "" holds only if no earlier run
        // of the same test started wine.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    // A path below the temporary folder as the stand-in winepath writes it.
    std::string Windows(const std::string& relative) const {
        // With a root of /tmp/x/, "pb includes" becomes Z:\tmp\x\pb includes.
        return QString::fromStdString("Z:" + root_ + relative).replace('/', '\\').toStdString();
    }

    QTemporaryDir dir_;
    std::string root_;
    std::string errors_; // what the last run wrote on standard error
};

TEST_F(WrapperTest, TheCompilerGetsWindowsPathsWithoutQuotes) {
    // Folder names may hold quotes, also right before a slash.
    ASSERT_TRUE(QDir().mkpath(Q(root_ + "my \"program\"/tempfiles")));
    // The first include folder is already a Windows path and must pass unchanged, with its final
    // backslash. In the others, the quotes that CompilerArguments puts around a path must go while
    // those belonging to a folder name stay.
    const struct {
        std::string include;
        std::string program;
        std::string converted;
    } cases[] = {
        {"c:\\pbwin10\\velmont\\", "my program/", "/Ic:\\pbwin10\\velmont\\"},
        {root_ + "pb includes", "my program/", "/I" + Windows("pb includes")},
        {root_ + "pb \"inc\"/x", "my \"program\"/", "/I" + Windows("pb \"inc\"/x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.include + " " + c.program);
        const std::string program = root_ + c.program;
        EXPECT_EQ(Run("pb tools/pbwin-wine.exe", CompilerArguments(c.include, program),
                      program + "tempfiles"),
                  0)
            << errors_;
        // The source and /L arrive in one argument, "<path>"/L, and must reach wine as two. The
        // split has to be at the closing quote, not at the quote before a slash inside my
        // "program"/tempfiles.
        EXPECT_EQ(WineSaw(), program + "tempfiles\n" + root_ + "pb tools/pbwin.exe\n" +
                                 c.converted + "\n" +
                                 Windows(c.program + "tempfiles/zorvane_temp.bas") + "\n/L\n/Q\n");
    }
}

TEST_F(WrapperTest, TheIDEGetsTheSourceAsAWindowsPath) {
    const std::string program = root_ + "my program";
    // The source is relative to the working folder, yet the fake winepath only adds Z: and turns
    // the slashes, so the wrapper must make the path absolute before converting it.
    EXPECT_EQ(Run("pb tools/pbedit-wine.exe", {"tempfiles/zorvane_temp.bas"}, program), 0);
    EXPECT_EQ(WineSaw(), program + "\n" + root_ + "pb tools/pbedit.exe\n" +
                             Windows("my program/tempfiles/zorvane_temp.bas") + "\n");
}

TEST_F(WrapperTest, WithoutAWindowsProgramBesideItWineIsNotStarted) {
    for (const char* link : {"pb tools/other-wine.exe", "pb tools/pbwin.sh"}) {
        SCOPED_TRACE(link);
        // 127 is the shell's usual code for a command that was not found; a path that cannot be
        // converted gives 1 in the next test.
        EXPECT_EQ(Run(link, {"/Q"}, root_), 127);
        EXPECT_EQ(WineSaw(), "");
    }
}

TEST_F(WrapperTest, APathWinepathCannotConvertStopsTheWrapperAndNamesThePath) {
    ASSERT_TRUE(QDir().mkpath(Q(root_ + "unmappable/tempfiles")));
    ASSERT_TRUE(QDir().mkpath(Q(root_ + "blank/tempfiles")));
    const std::string good = root_ + "my program/";
    // Each row has exactly one path that fails to convert. In the "empty answer" row winepath
    // reports success but prints a blank line, so the wrapper must check the text as well as the
    // exit code. The IDE row passes a relative source, and the message must still name the full
    // path.
    const struct {
        const char* name;
        std::string link;
        QStringList arguments;
        std::string folder;
        std::string path; // the path the message names
    } cases[] = {
        {"include folder", "pb tools/pbwin-wine.exe",
         CompilerArguments(root_ + "unmappable inc", good), good + "tempfiles",
         root_ + "unmappable inc"},
        {"source", "pb tools/pbwin-wine.exe", CompilerArguments("c:\\pb\\", root_ + "unmappable/"),
         root_ + "unmappable/tempfiles", root_ + "unmappable/tempfiles/zorvane_temp.bas"},
        {"empty answer", "pb tools/pbwin-wine.exe", CompilerArguments(root_ + "blank inc", good),
         good + "tempfiles", root_ + "blank inc"},
        {"IDE, relative source",
         "pb tools/pbedit-wine.exe",
         {"tempfiles/zorvane_temp.bas"},
         root_ + "blank",
         root_ + "blank/tempfiles/zorvane_temp.bas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.link, c.arguments, c.folder), 1);
        // After what winepath said, if anything.
        EXPECT_TRUE(errors_.ends_with("pb-wine.sh: winepath cannot convert " + c.path +
                                      " to a Windows path\n"))
            << errors_;
        // The conversion has to fail before wine is started, not merely change the exit code
        // afterwards.
        EXPECT_EQ(WineSaw(), "") << "wine was started";
    }
}

} // namespace
