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

class WrapperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString() + "/";
        ASSERT_TRUE(QDir().mkpath(Q(root_ + "pb tools")));
        ASSERT_TRUE(QDir().mkpath(Q(root_ + "stand-ins")));
        ASSERT_TRUE(QDir().mkpath(Q(root_ + "my program/tempfiles")));
        Write("pb tools/pbwin.exe", "MZ", 0644);
        Write("pb tools/pbedit.exe", "MZ", 0644);
        for (const char* link : {"pb tools/pbwin-wine.exe", "pb tools/pbedit-wine.exe",
                                 "pb tools/other-wine.exe", "pb tools/pbwin.sh"})
            ASSERT_TRUE(QFile::link(QStringLiteral(ZORVANE_WRAPPER), Q(root_ + link)));
        Write("stand-ins/wine",
              "#!/bin/sh\nout='" + root_ +
                  "wine.args'\npwd -P > \"$out\"\n"
                  "for a do printf '%s\\n' \"$a\" >> \"$out\"; done\n",
              0755);
        Write("stand-ins/winepath",
              "#!/bin/sh\n[ \"$1\" = -w ] || exit 1\nprintf 'Z:%s\\n' \"$2\" | tr / '\\\\'\n",
              0755);
    }

    static QString Q(const std::string& path) { return QString::fromStdString(path); }
    void Write(const std::string& relative, const std::string& bytes, mode_t mode) {
        QFile file(Q(root_ + relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        ASSERT_EQ(chmod((root_ + relative).c_str(), mode), 0);
    }
    // Runs the link in the program's folder as the window would; returns the exit code.
    int Run(const std::string& link, const QStringList& arguments, const std::string& folder) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", Q(root_ + "stand-ins:/usr/bin:/bin"));
        env.remove("WINE");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(Q(folder));
        process.start(Q(root_ + link), arguments);
        EXPECT_TRUE(process.waitForFinished(20000));
        return process.exitCode();
    }
    // What wine was given: its current folder, then its arguments, one a line.
    std::string WineSaw() const {
        QFile file(Q(root_ + "wine.args"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    // A path below the temporary folder as the stand-in winepath writes it.
    std::string Windows(const std::string& relative) const {
        return QString::fromStdString("Z:" + root_ + relative).replace('/', '\\').toStdString();
    }

    QTemporaryDir dir_;
    std::string root_;
};

TEST_F(WrapperTest, TheCompilerGetsWindowsPathsWithoutQuotes) {
    const std::string program = root_ + "my program/";
    const std::pair<std::string, std::string> includes[] = {
        {"c:\\pbwin10\\velmont\\", "/Ic:\\pbwin10\\velmont\\"},
        {root_ + "pb includes", "/I" + Windows("pb includes")},
    };
    for (const auto& [include, converted] : includes) {
        SCOPED_TRACE(include);
        EXPECT_EQ(Run("pb tools/pbwin-wine.exe", CompilerArguments(include, program),
                      program + "tempfiles"),
                  0);
        EXPECT_EQ(WineSaw(), root_ + "my program/tempfiles\n" + root_ + "pb tools/pbwin.exe\n" +
                                 converted + "\n" +
                                 Windows("my program/tempfiles/zorvane_temp.bas") + "\n/L\n/Q\n");
    }
}

TEST_F(WrapperTest, TheIDEGetsTheSourceAsAWindowsPath) {
    const std::string program = root_ + "my program";
    EXPECT_EQ(Run("pb tools/pbedit-wine.exe", {"tempfiles/zorvane_temp.bas"}, program), 0);
    EXPECT_EQ(WineSaw(), program + "\n" + root_ + "pb tools/pbedit.exe\n" +
                             Windows("my program/tempfiles/zorvane_temp.bas") + "\n");
}

TEST_F(WrapperTest, WithoutAWindowsProgramBesideItWineIsNotStarted) {
    for (const char* link : {"pb tools/other-wine.exe", "pb tools/pbwin.sh"}) {
        SCOPED_TRACE(link);
        EXPECT_EQ(Run(link, {"/Q"}, root_), 127);
        EXPECT_EQ(WineSaw(), "");
    }
}

} // namespace
