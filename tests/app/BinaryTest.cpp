// The real program, started headless from a folder of its own, closed normally.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ProgramBinary, StartsAndWritesSettingsBesideItselfOnClose) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath("zorvane");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVANE_BINARY), program));
    QDir().mkpath(dir.filePath("files"));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZORVANE_TEST_CLOSE_MS", "200"); // the program's test hook: close after 200 ms
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::tempPath()); // not the program's folder
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(process.waitForFinished(30000)) << "the window did not close";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    QFile ini(dir.filePath("zorvane.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << "no settings file beside the program";
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.startsWith("[All]")) << text.toStdString();
    EXPECT_TRUE(text.contains("TBH= 55")) << text.toStdString();
    EXPECT_TRUE(text.contains("FileName=" + QFile::encodeName(dir.filePath("files/sample.bas"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Width= 1030")) << text.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("files/keywords.txt")))
        << "the keyword file is looked for beside the program";
}

TEST(ProgramBinary, ADocumentThatIsAFolderDoesNotStopTheStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath("zorvane");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVANE_BINARY), program));
    QDir().mkpath(dir.filePath("files"));
    QDir().mkpath(dir.filePath("project.bas"));
    QFile ini(dir.filePath("zorvane.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[All]\nFileName=" + QFile::encodeName(dir.filePath("project.bas")) + "\n");
    ini.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZORVANE_TEST_CLOSE_MS", "500"); // answers the message box, then closes
    process.setProcessEnvironment(env);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(process.waitForFinished(30000)) << "the window did not close";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        ini.readAll().contains("FileName=" + QFile::encodeName(dir.filePath("project.bas"))))
        << "the remembered document stays";
}
