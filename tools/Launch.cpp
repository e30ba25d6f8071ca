#include "tools/Launch.h"

#include "tools/ToolErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

bool IsWindowsProgram(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

StartFailure ToolStartFailure(const QString& program, const QString& reason) {
    if (!IsWindowsProgram(program)) return StartFailure{StartErrorNumber(program), reason};
    return StartFailure{StartErrorNumber(program),
                        QStringLiteral("This is a Windows program: choose the Wine wrapper "
                                       "files/pb-wine.sh set up for it instead (see Help).")};
}

std::optional<StartFailure> StartDetached(const QString& program, const QStringList& arguments,
                                          const QString& folder) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    if (process.startDetached()) return std::nullopt;
    return StartFailure{StartErrorNumber(program), process.errorString()};
}

std::optional<StartFailure> StartBuiltProgram(const QString& program, const QString& folder) {
    if (!IsWindowsProgram(program)) {
        if (QFileInfo(program).isExecutable()) return StartDetached(program, {}, folder);
        return StartFailure{StartErrorNumber(program),
                            QStringLiteral("The built program is neither a program of this system "
                                           "that may be run nor a Windows program.")};
    }
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (wine.isEmpty()) {
        return StartFailure{53, QStringLiteral("The built program is a Windows program; running it "
                                               "needs Wine, and no wine is on the PATH.")};
    }
    return StartDetached(wine, {program}, folder);
}
