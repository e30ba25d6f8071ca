#include "tools/CompileAndExecute.h"
#include "bytes/Ascii.h"
#include "editor/SciCaret.h"

#include "fileio/PathChanges.h"
#include "fileio/ReadFile.h"
#include "settings/Settings.h"
#include "tools/CompileError.h"
#include "tools/CompileProgress.h"
#include "tools/Launch.h"
#include "tools/ProcessGroup.h"
#include "tools/ToolErrors.h"
#include "tools/ToolPaths.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <Qsci/qsciscintillabase.h>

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

// The path tried, and where another one is chosen.
void CompilerNotFound(QWidget* owner, const QString& compiler) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Compile & Execute"),
                    QStringLiteral("PowerBASIC compiler not found!"), QMessageBox::Ok, owner);
    box.setInformativeText(
        (compiler.isEmpty() ? QStringLiteral("No compiler is set.")
                            : QStringLiteral("Path tried: %1").arg(compiler)) +
        QStringLiteral("\nChoose the compiler with Run \u25B8 Select Compiler."));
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

// Cancelled compiles: how long the compiler may take to end once asked before it is killed, and
// how long the status bar says so.
constexpr int kStopGraceMs = 2000;
constexpr int kCancelledMessageMs = 10000;

// The compiler while it runs under its progress box: what Cancel and the close question act on.
struct RunningCompiler {
    QProcess& process;
    CompileProgress& progress;
};
const RunningCompiler* running = nullptr;

struct RunningScope {
    explicit RunningScope(const RunningCompiler& compiler) { running = &compiler; }
    ~RunningScope() { running = nullptr; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

// Waits, with the windows repainting, until process has ended.
void WaitForEnd(QProcess& process) {
    QEventLoop wait;
    QObject::connect(&process, &QProcess::finished, &wait, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning) wait.exec();
}

void SayCancelled(QWidget* owner) {
    if (auto* window = owner ? qobject_cast<QMainWindow*>(owner->window()) : nullptr) {
        window->statusBar()->showMessage(QStringLiteral("Compilation cancelled."),
                                         kCancelledMessageMs);
    }
}

enum class ErrorAnswer { Nothing, GoTo, OpenLog };

// The status line says what went wrong; the question offers the place in the document when the
// error is in it, and the log.
ErrorAnswer AskAboutError(QWidget* owner, const CompileError& error) {
    const QString said = QString::fromStdString(CompileErrorText(error));
    if (auto* window = owner ? qobject_cast<QMainWindow*>(owner->window()) : nullptr)
        window->statusBar()->showMessage(said);
    QMessageBox box(QMessageBox::Information, kCaption, QStringLiteral("Error during compilation."),
                    QMessageBox::NoButton, owner);
    box.setInformativeText(error.inSource ? said
                                          : said + QStringLiteral("\nin ") +
                                                QString::fromStdString(error.file));
    QPushButton* goTo = nullptr;
    if (error.inSource) {
        goTo = box.addButton(QStringLiteral("&Go to line %1").arg(error.line),
                             QMessageBox::AcceptRole);
        goTo->setObjectName("GoToError");
    }
    QPushButton* log = box.addButton(QStringLiteral("&Open Log"), QMessageBox::ActionRole);
    log->setObjectName("OpenLog");
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(goTo != nullptr ? goTo : log);
    box.exec();
    if (goTo != nullptr && box.clickedButton() == goTo) return ErrorAnswer::GoTo;
    if (box.clickedButton() == log) return ErrorAnswer::OpenLog;
    return ErrorAnswer::Nothing;
}

// The caret on the error's line and column: the compiled copy has the document's lines.
void GoToError(SciHandle hSci, const CompileError& error) {
    const sptr_t line =
        std::min<sptr_t>(error.line - 1, std::max<sptr_t>(SCI_GetLineCount(hSci) - 1, 0));
    const sptr_t at = SCI_FindColumn(hSci, line, std::max(error.column - 1, 0));
    SCI_CentreLine(hSci, line);
    SCI_SetSel(hSci, at, at);
    if (hSci != nullptr) hSci->setFocus();
}

enum class CompilerRun { Finished, NotStarted, Cancelled, Abandoned };

// Runs the compiler to its end, or until the user cancels, under the progress box; the windows
// go on repainting and the owner's close box goes on working meanwhile. The compiler runs in a
// process group of its own: a cancel asks the whole group to end and kills it when the compiler
// has not ended after the grace, so that a wrapper script and what it started go as well.
CompilerRun RunCompiler(QWidget* owner, const QString& compiler, const QStringList& arguments,
                        StartFailure& failure) {
    QProcess process;
    process.setProgram(compiler);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    StartInOwnSession(process);
    process.start();
    if (!process.waitForStarted(-1)) {
        failure = ToolStartFailure(compiler, process.errorString());
        return CompilerRun::NotStarted;
    }
    const qint64 group = process.processId();
    // Signalled only while the compiler has not been waited for, so the group is still ours.
    CompileProgress progress(owner, [&process, group] {
        if (process.state() == QProcess::NotRunning) return;
        AskProcessGroupToEnd(group);
        QTimer::singleShot(kStopGraceMs, &process, [&process, group] {
            if (process.state() != QProcess::NotRunning) EndProcessGroup(group);
        });
    });
    QObject::connect(&process, &QProcess::finished, &progress, &QDialog::accept);
    {
        const RunningCompiler compiler{process, progress};
        const RunningScope scope(compiler);
        progress.show();
        WaitForEnd(process);
    }
    if (process.state() == QProcess::NotRunning)
        return progress.CancelAsked() ? CompilerRun::Cancelled : CompilerRun::Finished;
    // The wait ended without the compiler ending: the application is quitting.
    AskProcessGroupToEnd(group);
    if (!process.waitForFinished(kStopGraceMs)) {
        EndProcessGroup(group);
        process.waitForFinished(kStopGraceMs);
    }
    return CompilerRun::Abandoned;
}

// Reads the compile log: when it shows errors, says so (offering the first error's line or the
// log) and returns true, so the built program never starts, whatever the answer. A log that cannot
// be read is reported and stops the run too.
bool LogStopsTheRun(QWidget* owner, SciHandle hSci, const std::string& log) {
    if (!NamesFile(SettingPath(log))) return false;
    std::string bytes;
    if (const auto error = ReadWholeFile(log, bytes)) {
        ReportFile(owner, error->code, error->path);
        return true;
    }
    if (!LogShowsErrors(bytes)) return false;
    const auto error = FirstCompileError(bytes, "zorvane_temp.bas");
    const ErrorAnswer answer =
        error ? AskAboutError(owner, *error)
              : (OpenLogWanted(owner) ? ErrorAnswer::OpenLog : ErrorAnswer::Nothing);
    if (answer == ErrorAnswer::GoTo) GoToError(hSci, *error);
    if (answer == ErrorAnswer::OpenLog &&
        !QDesktopServices::openUrl(QUrl::fromLocalFile(SettingPath(log)))) {
        ShowToolError(owner, kCaption, 53,
                      QStringLiteral("No program to show the compile log was found. "
                                     "The log is %1")
                          .arg(QDir::toNativeSeparators(SettingPath(log))));
    }
    return true;
}

} // namespace

bool CompileRunning() {
    return compiling;
}

bool ConfirmCancelCompileForClose() {
    if (!running) return true;
    if (!running->progress.CancelAsked()) {
        QMessageBox box(QMessageBox::Question, kCaption,
                        QStringLiteral("A compile is running. Cancel it and close?"),
                        QMessageBox::Yes | QMessageBox::No, &running->progress);
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes) return false;
        running->progress.reject();
    }
    WaitForEnd(running->process);
    return true;
}

QStringList CompilerArguments(const std::string& includeFolder, const std::string& programFolder) {
    return {QStringLiteral("/I\"") + SettingPath(includeFolder) + '"',
            '"' + SettingPath(SourcePath(programFolder)) + QStringLiteral("\"/L"),
            QStringLiteral("/Q")};
}

bool LogShowsErrors(std::string_view log) {
    std::string lower(log);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
    return lower.find("error ") != std::string::npos;
}

void CompileAndExecute(QWidget* owner, SciHandle hSci, const std::string& programFolder,
                       const FileEncoding& encoding) {
    if (compiling) return;
    const QString compiler = SettingPath(AppSettings.PathCompiler);
    if (!NamesFile(compiler)) return CompilerNotFound(owner, compiler);
    // Resolved before the current folder changes, so the file found is the file started.
    const QString compilerPath = QFileInfo(compiler).absoluteFilePath();

    const CompileScope scope;
    const BackToProgramFolder back{SettingPath(programFolder)};
    if (const auto error = WriteSource(hSci, programFolder, encoding)) {
        if (ReportUnstorableSource(owner, kCaption, *error)) return;
        return ReportFile(owner, error->code, error->path);
    }
    const std::string work = WorkFolder(programFolder);
    if (const int code = ChangeCurrentFolder(work))
        return ShowToolError(owner, kCaption, ErrorNumber(code, code == ENOENT));
    const std::string log = work + "/zorvane_temp.log";
    if (NamesFile(SettingPath(log)))
        if (const int code = RemoveFile(log)) return ReportFile(owner, code, log);

    StartFailure failure;
    const CompilerRun run = RunCompiler(
        owner, compilerPath, CompilerArguments(IncludeFolder(AppSettings), programFolder), failure);
    if (run == CompilerRun::NotStarted) return ReportStart(owner, failure);
    if (run == CompilerRun::Abandoned) return;
    // Cancelled: nothing of what the compiler left is run, read or removed.
    if (run == CompilerRun::Cancelled) return SayCancelled(owner);

    // The log decides; the compiler's exit code does not.
    if (LogStopsTheRun(owner, hSci, log)) return;
    const QString program = SettingPath(work + "/zorvane_temp.exe");
    if (!NamesFile(program)) return CannotLocateProgram(owner);
    if (const auto why = StartBuiltProgram(program, SettingPath(work))) ReportStart(owner, *why);
}
