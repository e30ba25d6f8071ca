#include "tools/CompileAndExecute.h"

#include "fileio/ReadFile.h"
#include "settings/Settings.h"
#include "tools/CompileProgress.h"
#include "tools/Launch.h"
#include "tools/ToolErrors.h"
#include "tools/ToolPaths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

bool compiling = false;

const QString kCaption = QStringLiteral("Compile and Execute");

// Marks the command as running for its whole length, however it ends.
struct CompileScope {
    CompileScope() { compiling = true; }
    ~CompileScope() { compiling = false; }
    CompileScope(const CompileScope&) = delete;
    CompileScope& operator=(const CompileScope&) = delete;
};

// The program's folder is the current folder again however the command ends.
struct BackToProgramFolder {
    QString folder;
    ~BackToProgramFolder() { QDir::setCurrent(folder); }
};

void ReportFile(QWidget* owner, int code, const std::string& path) {
    ShowToolError(owner, kCaption, ErrorNumber(code, FolderMissing(SettingPath(path))));
}

void ReportStart(QWidget* owner, const StartFailure& failure) {
    ShowToolError(owner, kCaption, failure.number, failure.explanation);
}

void CompilerNotFound(QWidget* owner) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Compile & Execute"),
                    QStringLiteral("PowerBASIC compiler not found!"), QMessageBox::Ok, owner);
    box.exec();
}

bool OpenLogWanted(QWidget* owner) {
    QMessageBox box(QMessageBox::Information, kCaption,
                    QStringLiteral("Error during compilation. Open compile log?"),
                    QMessageBox::Ok | QMessageBox::Cancel, owner);
    return box.exec() == QMessageBox::Ok;
}

// Blocks only the main window, and its Help button does nothing: it neither answers nor closes.
void CannotLocateProgram(QWidget* owner) {
    QMessageBox box(QMessageBox::Information, kCaption, QStringLiteral("Cannot locate EXE file!"),
                    QMessageBox::Ok | QMessageBox::Help, owner);
    box.setWindowModality(Qt::WindowModal);
    QObject::disconnect(box.button(QMessageBox::Help), &QAbstractButton::clicked, nullptr, nullptr);
    box.exec();
}

enum class CompilerRun { Finished, NotStarted, Abandoned };

// Runs the compiler to its end under the progress box, which keeps other input out while the
// windows go on repainting.
CompilerRun RunCompiler(QWidget* owner, const QString& compiler, const QStringList& arguments,
                        StartFailure& failure) {
    QProcess process;
    process.setProgram(compiler);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    CompileProgress progress(owner);
    QObject::connect(&process, &QProcess::finished, &progress, &QDialog::accept);
    process.start();
    if (!process.waitForStarted(-1)) {
        failure = ToolStartFailure(compiler, process.errorString());
        return CompilerRun::NotStarted;
    }
    if (process.state() != QProcess::NotRunning) progress.exec();
    if (process.state() == QProcess::NotRunning) return CompilerRun::Finished;
    // The box went without the compiler ending: the application is quitting.
    process.kill();
    process.waitForFinished(-1);
    return CompilerRun::Abandoned;
}

} // namespace

bool CompileRunning() {
    return compiling;
}

QStringList CompilerArguments(const std::string& includeFolder, const std::string& programFolder) {
    return {QStringLiteral("/I\"") + SettingPath(includeFolder) + '"',
            '"' + SettingPath(SourcePath(programFolder)) + QStringLiteral("\"/L"),
            QStringLiteral("/Q")};
}

bool LogShowsErrors(std::string_view log) {
    std::string lower(log);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower.find("error ") != std::string::npos;
}

void CompileAndExecute(QWidget* owner, SciHandle hSci, const std::string& programFolder) {
    if (compiling) return;
    const QString compiler = SettingPath(AppSettings.PathCompiler);
    if (!NamesFile(compiler)) return CompilerNotFound(owner);
    // Resolved before the current folder changes, so the file found is the file started.
    const QString compilerPath = QFileInfo(compiler).absoluteFilePath();

    const CompileScope scope;
    const BackToProgramFolder back{SettingPath(programFolder)};
    if (const auto error = WriteSource(hSci, programFolder))
        return ReportFile(owner, error->code, error->path);
    const std::string work = WorkFolder(programFolder);
    if (chdir(work.c_str()) != 0) {
        const int code = errno;
        return ShowToolError(owner, kCaption, ErrorNumber(code, code == ENOENT));
    }
    const std::string log = work + "/zorvane_temp.log";
    if (NamesFile(SettingPath(log)) && unlink(log.c_str()) != 0)
        return ReportFile(owner, errno, log);

    StartFailure failure;
    const CompilerRun run = RunCompiler(
        owner, compilerPath, CompilerArguments(IncludeFolder(AppSettings), programFolder), failure);
    if (run == CompilerRun::NotStarted) return ReportStart(owner, failure);
    if (run == CompilerRun::Abandoned) return;

    // The log decides; the compiler's exit code does not.
    if (NamesFile(SettingPath(log))) {
        std::string bytes;
        if (const auto error = ReadWholeFile(log, bytes))
            return ReportFile(owner, error->code, error->path);
        if (LogShowsErrors(bytes)) {
            // Errors seen: the built program never starts, whatever the answer.
            if (OpenLogWanted(owner) &&
                !QDesktopServices::openUrl(QUrl::fromLocalFile(SettingPath(log)))) {
                ShowToolError(owner, kCaption, 53,
                              QStringLiteral("No program to show the compile log was found."));
            }
            return;
        }
    }
    const QString program = SettingPath(work + "/zorvane_temp.exe");
    if (!NamesFile(program)) return CannotLocateProgram(owner);
    if (const auto why = StartBuiltProgram(program, SettingPath(work))) ReportStart(owner, *why);
}
