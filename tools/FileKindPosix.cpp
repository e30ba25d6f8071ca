/*
 * Sorts the mode that stat reports for a path into a FileKind.
 */
#include "tools/FileKind.h"

#include <QFile>

#include <sys/stat.h>

FileKind KindOfPath(const QString& path) {
    struct stat info {};
    // Any failure of stat ends here, so a path inside a folder that may not be searched counts as
    // Missing too.
    if (stat(QFile::encodeName(path).constData(), &info) != 0) return FileKind::Missing;
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    if (S_ISDIR(info.st_mode)) return FileKind::Folder;
    if (S_ISFIFO(info.st_mode)) return FileKind::Fifo;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return FileKind::Device;
    if (S_ISSOCK(info.st_mode)) return FileKind::Socket;
    return FileKind::Other;
}
