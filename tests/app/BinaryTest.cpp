// The real program, started headless from a folder of its own, closed normally.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A program folder holding a copy of the program and an empty files/.
struct ProgramFolder {
    QTemporaryDir dir;
    QString program = dir.filePath("zorvane");
    ProgramFolder() {
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZORVANE_BINARY), program));
        QDir().mkpath(dir.filePath("files"));
    }
    QByteArray Read(const QString& name) const {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Runs the program until its test hook closes the window after closeMs, answering a
    // message box still open then; expects a normal end.
    void Run(const char* closeMs) const {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZORVANE_TEST_CLOSE_MS", closeMs);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QDir::tempPath()); // not the program's folder
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted(10000));
        ASSERT_TRUE(process.waitForFinished(30000)) << "the window did not close";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
};

TEST(ProgramBinary, StartsAndWritesSettingsBesideItselfOnClose) {
    ProgramFolder folder;
    folder.Run("200");
    const QByteArray text = folder.Read("zorvane.ini");
    ASSERT_FALSE(text.isEmpty()) << "no settings file beside the program";
    EXPECT_TRUE(text.startsWith("[All]")) << text.toStdString();
    EXPECT_TRUE(text.contains("TBH= 55")) << text.toStdString();
    EXPECT_TRUE(
        text.contains("FileName=" + QFile::encodeName(folder.dir.filePath("files/sample.bas"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Width= 1030")) << text.toStdString();
    EXPECT_TRUE(QFile::exists(folder.dir.filePath("files/keywords.txt")))
        << "the keyword file is looked for beside the program";
    EXPECT_TRUE(QFileInfo(folder.dir.filePath("tempfiles")).isDir())
        << "the work folder is made beside the program";
    folder.Run("200"); // a second start finds the work folder there
}

TEST(ProgramBinary, ADocumentThatIsAFolderDoesNotStopTheStart) {
    ProgramFolder folder;
    const QByteArray document = QFile::encodeName(folder.dir.filePath("project.bas"));
    QDir().mkpath(folder.dir.filePath("project.bas"));
    QFile ini(folder.dir.filePath("zorvane.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[All]\nFileName=" + document + "\n");
    ini.close();
    folder.Run("500"); // the start-up message is up by then
    EXPECT_TRUE(folder.Read("zorvane.ini").contains("FileName=" + document))
        << "the remembered document stays";
}

} // namespace
