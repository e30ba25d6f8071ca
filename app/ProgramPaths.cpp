/*
 * Works out the program's paths from the executable's location. FindProgramPaths tests which
 * folder layout is on disk, then keeps the paths beside the executable or splits them between the
 * shared folder and the user's own folders.
 */
#include "app/ProgramPaths.h"

#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

std::string Bytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Cleaning folds the "..": for a program in /usr/bin the shared folder comes out as
// /usr/share/zorvane/.
std::string Folder(const QString& path) {
    return Bytes(QDir::cleanPath(path)) + "/";
}

} // namespace

ProgramPaths FindProgramPaths(const QString& exePath) {
    const QFileInfo exe(exePath);
    const QDir exeDir = exe.absoluteDir();
    const QString shared = exeDir.absoluteFilePath(QStringLiteral("../share/zorvane"));

    ProgramPaths paths;
    // A files/ folder beside the executable wins over a shared one, and finding neither counts as
    // portable too.
    paths.installed = !QFileInfo(exeDir.filePath(QStringLiteral("files"))).isDir() &&
                      QFileInfo(shared + QStringLiteral("/files")).isDir();
    if (!paths.installed) {
        paths.programFolder = Folder(exeDir.absolutePath());
        paths.iniPath = SettingsFilePath(Bytes(exe.absoluteFilePath()));
        paths.workBase = paths.programFolder;
        return paths;
    }
    paths.programFolder = Folder(shared);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Made here so that the first save and the first compile find their folders.
    QDir().mkpath(config);
    QDir().mkpath(data);
    paths.iniPath = Bytes(QDir(config).filePath(exe.completeBaseName() + QStringLiteral(".ini")));
    paths.workBase = Folder(data);
    return paths;
}
