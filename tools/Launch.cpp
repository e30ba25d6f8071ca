#include "tools/Launch.h"

#include "tools/ToolErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

QString SpecialFileKind(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    if (S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(info.st_mode)) return QStringLiteral("a FIFO (named pipe)");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return QStringLiteral("a device");
    if (S_ISSOCK(info.st_mode)) return QStringLiteral("a socket");
    return QStringLiteral("no regular file");
}

bool IsWindowsProgram(const QString& path) {
    if (path.isEmpty() || !SpecialFileKind(path).isEmpty()) return false;
    // O_NONBLOCK in case a FIFO took the file's place since the look above; then it is refused
    // by the second look, at what was opened.
    const int fd =
        open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    char header[2] = {};
    const bool windows = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                         read(fd, header, sizeof header) == 2 && header[0] == 'M' &&
                         header[1] == 'Z';
    close(fd);
    return windows;
}

StartFailure ToolStartFailure(const QString& program, const QString& reason) {
    const int number = StartErrorNumber(program);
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

void StartInOwnSession(QProcess& process) {
    process.setChildProcessModifier([] { setsid(); });
}

void SignalProcessGroup(qint64 group, int signal) {
    if (group > 0) kill(static_cast<pid_t>(-group), signal);
}
