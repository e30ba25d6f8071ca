#include "app/Document.h"

#include "app/MainWindow.h"
#include "editor/SciOps.h"
#include "fileio/AtomicWrite.h"
#include "fileio/ReadFile.h"
#include "settings/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QString ShownPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The settings file keeps at most 259 characters of FileName; a longer path would come back cut
// at the next start and name another file.
std::optional<FileError> PathTooLong(const std::string& path) {
    if (FitsSettingText(path)) return std::nullopt;
    return FileError{path, ENAMETOOLONG, "the path is longer than 259 characters", {}};
}

void Report(MainWindow& w, const char* what, const FileError& error) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zorvane"),
                    QString::fromUtf8(what) + "\n\n" + ShownPath(error.path) + ": " +
                        QString::fromStdString(error.reason),
                    QMessageBox::Ok, &w);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

std::optional<FileError> LoadFile(MainWindow& w, const std::string& path, MissingFile missing) {
    if (auto error = PathTooLong(path)) return error;
    std::string bytes;
    if (auto error = ReadWholeFile(path, bytes, {.createMissing = missing == MissingFile::Create}))
        return error;
    SCI_LoadText(w.hSci, bytes);
    AppSettings.FileName = path;
    w.setWindowTitle(WindowTitle(path));
    return std::nullopt;
}

std::optional<FileError> SaveFile(MainWindow& w, const std::string& path) {
    if (auto error = PathTooLong(path)) return error;
    // A read-only file stays read-only; a file another user owns keeps its owner where we may.
    const WriteOptions options{.refuseReadOnly = true, .keepOwner = true};
    if (auto error = WriteFileAtomically(path, SCI_GetTextView(w.hSci), options)) return error;
    AppSettings.FileName = path;
    SCI_EmptyUndoBuffer(w.hSci);
    return std::nullopt;
}

void Reload(MainWindow& w) {
    if (const auto error = LoadFile(w, AppSettings.FileName)) ReportOpenError(w, *error);
}

bool DropAccepted(const QString& path, const std::string& fileExt) {
    return QString::fromStdString(fileExt).contains(path.right(4).toLower(), Qt::CaseSensitive);
}

void DropFiles(MainWindow& w, const QStringList& paths) {
    if (paths.isEmpty()) return;
    const QString& first = paths.front();
    if (!QFileInfo(first).isFile() || !DropAccepted(first, AppSettings.FileExt)) return;
    if (const auto error = LoadFile(w, QFile::encodeName(first).toStdString(), MissingFile::Fail))
        ReportOpenError(w, *error);
}

void ReportOpenError(MainWindow& w, const FileError& error) {
    Report(w, "Cannot open the document:", error);
}

void ReportSaveError(MainWindow& w, const FileError& error) {
    Report(w, "Cannot save the document:", error);
}
