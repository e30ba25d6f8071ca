#include "app/Document.h"

#include "editor/SciSignals.h"
#include "fileio/AtomicWrite.h"
#include "fileio/ReadFile.h"
#include "settings/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

#include <utility>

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

void Report(QWidget* owner, const char* what, const FileError& error) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zorvane"),
                    QString::fromUtf8(what) + "\n\n" + ShownPath(error.path) + ": " +
                        QString::fromStdString(error.reason),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The line end new lines take: the document's first line break; CR LF when it has none, as the
// platform these files are written for uses.
int LineEndModeOf(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) return SC_EOL_CRLF;
    if (text[at] == '\n') return SC_EOL_LF;
    return at + 1 < text.size() && text[at + 1] == '\n' ? SC_EOL_CRLF : SC_EOL_CR;
}

} // namespace

Document::Document(QWidget* owner, SciHandle hSci, std::string programFolder)
    : QObject(owner), owner_(owner), hSci_(hSci), programFolder_(std::move(programFolder)) {
    WhenSavePointChanges(hSci_, this, [this] { Changed(); });
}

const std::string& Document::FileName() const {
    return AppSettings.FileName;
}

void Document::SetFileName(const std::string& path) {
    AppSettings.FileName = path;
    Changed();
}

bool Document::Modified() const {
    return SCI_GetModify(hSci_);
}

QString Document::Title() const {
    return WindowTitle(FileName(), Modified());
}

QString WindowTitle(const std::string& fileName, bool modified) {
    return QStringLiteral("Zorvane  v3.3     ") + (modified ? QStringLiteral("*") : QString()) +
           ShownPath(fileName);
}

std::optional<FileError> LoadFile(Document& doc, const std::string& path, MissingFile missing) {
    if (auto error = PathTooLong(path)) return error;
    std::string bytes;
    if (auto error = ReadWholeFile(path, bytes, {.createMissing = missing == MissingFile::Create}))
        return error;
    SCI_LoadText(doc.Editor(), bytes);
    SCI_SetEOLMode(doc.Editor(), LineEndModeOf(bytes));
    doc.SetFileName(path);
    return std::nullopt;
}

std::optional<FileError> SaveFile(Document& doc, const std::string& path) {
    if (auto error = PathTooLong(path)) return error;
    // A read-only file stays read-only; a file another user owns keeps its owner where we may.
    const WriteOptions options{.refuseReadOnly = true, .keepOwner = true};
    if (auto error = WriteFileAtomically(path, SCI_GetTextView(doc.Editor()), options))
        return error;
    SCI_SetSavePoint(doc.Editor());
    doc.SetFileName(path);
    return std::nullopt;
}

bool SaveChangesFirst(Document& doc) {
    if (!doc.Modified()) return true;
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Zorvane"),
        QStringLiteral("The text of %1 has changed. Save it?").arg(ShownPath(doc.FileName())),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, doc.Owner());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: return Save(doc);
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

void Reload(Document& doc) {
    if (!SaveChangesFirst(doc)) return;
    if (const auto error = LoadFile(doc, doc.FileName())) ReportOpenError(doc.Owner(), *error);
}

bool Save(Document& doc) {
    if (doc.FileName().empty()) return SaveAsFile(doc);
    if (const auto error = SaveFile(doc, doc.FileName())) {
        ReportSaveError(doc.Owner(), *error);
        return false;
    }
    return true;
}

bool DropAccepted(const QString& path, const std::string& fileExt) {
    return QString::fromStdString(fileExt).contains(path.right(4).toLower(), Qt::CaseSensitive);
}

void DropFiles(Document& doc, const QStringList& paths) {
    if (paths.isEmpty()) return;
    const QString& first = paths.front();
    if (!QFileInfo(first).isFile() || !DropAccepted(first, AppSettings.FileExt)) return;
    if (!SaveChangesFirst(doc)) return;
    if (const auto error = LoadFile(doc, QFile::encodeName(first).toStdString(), MissingFile::Fail))
        ReportOpenError(doc.Owner(), *error);
}

void ReportOpenError(QWidget* owner, const FileError& error) {
    Report(owner, "Cannot open the document:", error);
}

void ReportSaveError(QWidget* owner, const FileError& error) {
    Report(owner, "Cannot save the document:", error);
}
