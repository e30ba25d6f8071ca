/*
 * Starts programs as detached processes and chooses the number and sentence for a start that
 * fails. SpecialFileKind looks at the type of the file, IsWindowsProgram relies on that before it
 * reads any bytes, and ToolStartFailure and StartBuiltProgram use the answer to explain a failure
 * or to pick the way to run the file. The starts themselves go through StartDetached, which
 * returns nothing on success.
 */
#include "tools/Launch.h"

#include "fileio/ReadFile.h"
#include "tools/FileKind.h"
#include "tools/ToolErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString SpecialFileKind(const QString& path) {
    if (path.isEmpty()) return {};
    switch (KindOfPath(path)) {
    case FileKind::Missing:
    // A missing file gets the same empty answer as a regular one, so "" does not prove that the
    // file exists.
    case FileKind::Regular: return {};
    case FileKind::Folder: return QStringLiteral("a folder");
    case FileKind::Fifo: return QStringLiteral("a FIFO (named pipe)");
    case FileKind::Device: return QStringLiteral("a device");
    case FileKind::Socket: return QStringLiteral("a socket");
    case FileKind::Other: break;
    }
    return QStringLiteral("no regular file");
}

bool IsWindowsProgram(const QString& path) {
    if (path.isEmpty() || !SpecialFileKind(path).isEmpty()) return false;
    // Opened as a whole-file read is: a FIFO that took the file's place since the look above is
    // refused at what was opened, never waited on.
    std::string start;
    // A read that fails answers false, just as other first bytes do.
    return !ReadFileStart(QFile::encodeName(path).toStdString(), 2, start) && start == "MZ";
}

StartFailure ToolStartFailure(const QString& program, const QString& reason) {
    const int number = StartErrorNumber(program);
    // Special kinds are tested before the Windows case because IsWindowsProgram is false for them;
    // they would otherwise end in the general "did not start" sentence.
    if (const QString kind = SpecialFileKind(program); !kind.isEmpty())
        return StartFailure{number, program + QStringLiteral(" is ") + kind +
                                        QStringLiteral(", not a program: choose the program "
                                                       "itself.")};
    if (IsWindowsProgram(program)) {
        return StartFailure{number, program + QStringLiteral(" is a Windows program: choose the "
                                                             "Wine wrapper files/pb-wine.sh set "
                                                             "up for it instead (see Help).")};
    }
    return StartFailure{number, program + QStringLiteral(" did not start: ") + reason};
}

std::optional<StartFailure> StartDetached(const QString& program, const QStringList& arguments,
                                          const QString& folder) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    // The started program is detached, so it runs on after this local QProcess is destroyed.
    if (process.startDetached()) return std::nullopt;
    return StartFailure{StartErrorNumber(program), process.errorString()};
}

std::optional<StartFailure> StartBuiltProgram(const QString& program, const QString& folder) {
    // The Windows test comes before the executable bit, since an .exe may have that bit set and
    // would then be started directly instead of through wine.
    if (!IsWindowsProgram(program)) {
        if (QFileInfo(program).isExecutable()) return StartDetached(program, {}, folder);
        return StartFailure{StartErrorNumber(program),
                            QStringLiteral("The built program is neither a program of this system "
                                           "that may be run nor a Windows program.")};
    }
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (wine.isEmpty()) {
        // 53, "File not found", is about wine here, not about the built program.
        return StartFailure{53, QStringLiteral("The built program is a Windows program; running it "
                                               "needs Wine, and no wine is on the PATH.")};
    }
    return StartDetached(wine, {program}, folder);
}
