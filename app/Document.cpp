#include "app/Document.h"

#include "editor/SciEncoding.h"
#include "editor/SciSignals.h"
#include "fileio/AtomicWrite.h"
#include "fileio/MappedFile.h"
#include "settings/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <cerrno>
#include <memory>
#include <utility>

QString ShownPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

namespace {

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

// "Save as UTF-8" or Cancel, for text that holds a character Windows-1252 cannot store.
bool AskSaveAsUtf8(Document& doc, const Unencodable& first) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zorvane"),
                    QString::fromStdString(UnstorableLine(doc.Editor(), first)) +
                        QStringLiteral(". Save as UTF-8 instead?"),
                    QMessageBox::Cancel, doc.Owner());
    box.setTextFormat(Qt::PlainText);
    QPushButton* utf8 = box.addButton(QStringLiteral("Save as UTF-8"), QMessageBox::AcceptRole);
    box.setDefaultButton(utf8);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == utf8;
}

} // namespace

Document::Document(QWidget* owner, SciHandle hSci, std::string programFolder)
    : QObject(owner), owner_(owner), hSci_(hSci), programFolder_(std::move(programFolder)) {
    WhenSavePointChanges(hSci_, this, [this] { Changed(); });
}

void Document::SetFileName(const std::string& path) {
    fileName_ = path;
    AppSettings.FileName = path;
    if (path.empty()) stamp_.reset();
    Changed();
}

void Document::SetStamp(const FileStamp& stamp) {
    stamp_ = stamp;
    answered_.reset();
}

const FileStamp* Document::OwnStamp(const std::string& path) const {
    return !fileName_.empty() && path == fileName_ && stamp_ ? &*stamp_ : nullptr;
}

bool Document::Modified() const {
    return SCI_GetModify(hSci_);
}

void Document::SetEncoding(const FileEncoding& encoding) {
    encoding_ = encoding;
    emit EncodingChanged(encoding_.encoding);
}

void Document::KeepLoadedText(LoadedText text) {
    loadedText_ = std::move(text);
    emit Loaded();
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
    // Seen in place rather than copied: a large file's bytes go straight to the conversion or the
    // editor, and a UTF-8 file's mapping is what the outline reads next.
    auto file = std::make_shared<MappedFile>();
    if (auto error = MapWholeFile(path, *file, {.createMissing = missing == MissingFile::Create}))
        return error;
    const std::string_view bytes = file->Bytes();
    const FileEncoding encoding = DetectEncoding(bytes);
    LoadedText loaded{file, bytes};
    if (encoding.encoding == TextEncoding::Ansi) loaded = AnsiToUtf8Shared(bytes);
    if (encoding.byteOrderMark) loaded.text.remove_prefix(kUtf8ByteOrderMark.size());
    // A file that changed while it was read is not loaded: the editor keeps what it holds.
    if (auto error = file->Verify()) return error;
    SCI_LoadText(doc.Editor(), loaded.text);
    SCI_SetEOLMode(doc.Editor(), LineEndModeOf(loaded.text));
    doc.SetEncoding(encoding);
    doc.SetFileName(path);
    doc.SetStamp(file->Stamp());
    doc.KeepLoadedText(std::move(loaded));
    return std::nullopt;
}

std::optional<FileError> SaveFile(Document& doc, const std::string& path) {
    return SaveFile(doc, path, doc.OwnStamp(path));
}

std::optional<FileError> SaveFile(Document& doc, const std::string& path,
                                  const FileStamp* unchangedSince) {
    if (auto error = PathTooLong(path)) return error;
    // A read-only file stays read-only; a file another user owns keeps its owner where we may.
    // The check against another program's change is made again just before the rename.
    FileStamp written;
    const WriteOptions options{.refuseReadOnly = true,
                               .keepOwner = true,
                               .unchangedSince = unchangedSince,
                               .written = &written};
    FileEncoding encoding = doc.Encoding();
    std::string ansi;
    EncodedText encoded;
    if (const auto first = SCI_EncodedText(doc.Editor(), encoding, ansi, encoded)) {
        if (!AskSaveAsUtf8(doc, *first))
            return FileError{path, ECANCELED, "the save was cancelled", {}};
        encoding = {TextEncoding::Utf8, false};
        // Taken after the question: the editor's text is valid only while it stays as it is.
        SCI_EncodedText(doc.Editor(), encoding, ansi, encoded);
    }
    const std::string_view pieces[] = {encoded.byteOrderMark, encoded.text};
    if (auto error = WriteFileAtomically(path, pieces, options)) return error;
    SCI_SetSavePoint(doc.Editor());
    if (encoding != doc.Encoding()) doc.SetEncoding(encoding);
    doc.SetFileName(path);
    doc.SetStamp(written);
    return std::nullopt;
}

bool SaveCancelled(const FileError& error) {
    return error.code == ECANCELED;
}

bool SaveChangesFirst(Document& doc) {
    if (!doc.Modified()) return true;
    const QString text =
        doc.FileName().empty()
            ? QStringLiteral("The text has changed. Save it?")
            : QStringLiteral("The text of %1 has changed. Save it?").arg(ShownPath(doc.FileName()));
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zorvane"), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, doc.Owner());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Alt+S and Alt+D answer from the keyboard.
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
    switch (box.exec()) {
    case QMessageBox::Save: return Save(doc);
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

void Reload(Document& doc) {
    if (!SaveChangesFirst(doc)) return;
    // Copied: a successful load replaces the name the reference would point at.
    const std::string path = doc.FileName().empty() ? AppSettings.FileName : doc.FileName();
    if (path.empty()) return;
    if (const auto error = LoadFile(doc, path)) ReportOpenError(doc.Owner(), *error);
}

bool Save(Document& doc) {
    if (doc.FileName().empty()) return SaveAsFile(doc);
    return SaveTo(doc, std::string(doc.FileName()));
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
