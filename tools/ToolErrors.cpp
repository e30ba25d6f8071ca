/*
 * Turns errno values and failed program starts into numbered errors and shows them in a box.
 * ErrorNumber maps a code the caller already has, StartErrorNumber works the number out from the
 * file itself, and ErrorMessage joins number and description for ShowToolError. A number added to
 * either mapping needs its entry in ErrorDescription too, or the box shows it without words.
 */
#include "tools/ToolErrors.h"

#include "settings/Settings.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

#include <cerrno>

int ErrorNumber(int code, bool folderMissing) {
    switch (code) {
    case 0: return 54; // not a regular file
    // A read-only file system is reported like a missing permission.
    case EPERM:
    case EACCES:
    case EROFS: return 70;
    case ENOENT: return folderMissing ? 76 : 53;
    case ENOTDIR: return 76;
    case EEXIST: return 58;
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota counts as a full disk; the guard is for systems that do not define EDQUOT.
    case EDQUOT:
#endif
    case EFBIG: return 61;
    case EIO: return 57;
    case EMFILE:
    case ENFILE: return 67;
    case ENAMETOOLONG:
    case EILSEQ: return 64;
    case EBUSY:
    case ETXTBSY: return 55;
    case ENXIO:
    case ENODEV: return 68;
#ifdef ENOMEDIUM // the media errors of Linux
    case ENOMEDIUM: return 71;
    case EMEDIUMTYPE: return 72;
#endif
    case EBADF: return 52;
    default: return 75; // a folder where a file belongs, a loop of links, anything else
    }
}

bool FolderMissing(const QString& path) {
    // For "/a/b/c.exe" the folder tested is "/a/b"; a relative path is first resolved against the
    // current folder. A plain file standing where the folder should be makes this true as well.
    return !QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

int StartErrorNumber(const QString& program) {
    const QFileInfo info(program);
    if (!info.exists()) return FolderMissing(program) ? 76 : 53;
    // This comes before the isFile test, which is false for a folder too and would give 54 instead
    // of 75.
    if (info.isDir()) return 75;
    if (!info.isFile()) return 54; // a FIFO, a device: no file a program can be started from
    if (!info.isExecutable()) return 70;
    return 5;
}

QString ErrorDescription(int number) {
    switch (number) {
    case 5: return QStringLiteral("Illegal function call");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 54: return QStringLiteral("Bad file mode");
    case 55: return QStringLiteral("File is open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 64: return QStringLiteral("Bad file name");
    case 67: return QStringLiteral("Too many files");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case 72: return QStringLiteral("Disk media error");
    case 75: return QStringLiteral("Path/file access error");
    case 76: return QStringLiteral("Path not found");
    default: return {};
    }
}

QString ErrorMessage(int number) {
    return QStringLiteral("Error ") + QString::fromStdString(FormatIniNumber(number)) + ' ' +
           ErrorDescription(number);
}

void ShowToolError(QWidget* owner, const QString& caption, int number, const QString& explanation) {
    QMessageBox box(QMessageBox::NoIcon, caption, ErrorMessage(number), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    if (!explanation.isEmpty()) box.setInformativeText(explanation);
    // Waits until the box is closed, so the caller goes on only after that.
    box.exec();
}
