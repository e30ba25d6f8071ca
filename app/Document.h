// The current document: the file the editor holds, moved into and out of the editor, how that
// file stores its text (ANSI or UTF-8, with or without a byte-order mark), how the file stood on
// disk when it was last loaded or saved, and whether the editor's text still is what that file
// held then. The editor holds UTF-8; the file's own bytes are converted at load and save, so a
// file saved unedited keeps every byte. The window only shows the title and the encoding the
// document gives it.
//
// A failure is reported with the path and the system's reason and changes nothing: the editor
// text, its undo history, the file name, AppSettings.FileName and the title stay as they were.
#pragma once

#include "app/LoadedText.h"
#include "editor/SciOps.h"
#include "fileio/FileError.h"
#include "fileio/FileStamp.h"
#include "fileio/TextEncoding.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <utility>

class QWidget;

class Document : public QObject {
    Q_OBJECT

  public:
    // owner is the window the dialogs and messages belong to (and the document's parent);
    // programFolder, with its trailing separator, is where the Open dialog starts when the
    // current file is gone.
    Document(QWidget* owner, SciHandle hSci, std::string programFolder);

    QWidget* Owner() const { return owner_; }
    SciHandle Editor() const { return hSci_; }
    const std::string& ProgramFolder() const { return programFolder_; }
    // The file the editor holds: the path last loaded or saved, empty when there is none (the
    // start-up load failed). AppSettings.FileName, which the next start reopens, keeps the
    // remembered path until another file is loaded or saved, so a failed load is tried again.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& path);

    // The file as it stood when the document last read or wrote it; none without a file name.
    const std::optional<FileStamp>& Stamp() const { return stamp_; }
    void SetStamp(const FileStamp& stamp);
    // What the file at path must still be for a save to replace it: for the document's own file
    // its stamp as last loaded or saved; none for any other path, which is written whatever it
    // holds.
    const FileStamp* OwnStamp(const std::string& path) const;
    // The state on disk (a stamp, or none for a deleted file) the user was last told about, so
    // that the same outside change is not asked about again; cleared by a load or a save.
    const std::optional<std::optional<FileStamp>>& Answered() const { return answered_; }
    void SetAnswered(const std::optional<FileStamp>& onDisk) { answered_ = onDisk; }

    // Whether the text differs from the file as last loaded or saved.
    bool Modified() const;
    // "Zorvane  v3.3     " followed by "*" while the text is modified, then the path.
    QString Title() const;

    // How the file stores its text: found at each load, kept by a save, or UTF-8 without a
    // byte-order mark once the user saves as UTF-8 what ANSI cannot store.
    const FileEncoding& Encoding() const { return encoding_; }
    void SetEncoding(const FileEncoding& encoding);

    // The text of the last load as the editor took it, kept for one reader that needs a copy of
    // the editor's text anyway (the outline), so that a large file is not copied again; empty
    // once taken. Loaded tells of it.
    void KeepLoadedText(LoadedText text);
    LoadedText TakeLoadedText() { return std::exchange(loadedText_, {}); }

  signals:
    void TitleChanged(const QString& title);
    void EncodingChanged(TextEncoding encoding);
    void Loaded();

  private:
    void Changed() { emit TitleChanged(Title()); }

    QWidget* owner_;
    SciHandle hSci_;
    std::string programFolder_;
    FileEncoding encoding_;
    std::string fileName_;
    std::optional<FileStamp> stamp_;
    std::optional<std::optional<FileStamp>> answered_;
    LoadedText loadedText_;
};

QString WindowTitle(const std::string& fileName, bool modified = false);

// A path of the file system (bytes) as Qt and the user read it.
QString ShownPath(const std::string& path);

// What a load does with a missing file. The document named in the settings (start-up, Reload)
// is created empty in its folder; a file just chosen in the Open dialog or dropped existed a
// moment ago, so its absence is an error and the editor keeps what it holds.
enum class MissingFile { Create, Fail };

// Reads path into the editor. On success FileName (and AppSettings.FileName) becomes path, the
// stamp is the file's as read, the encoding is the file's, the undo history starts afresh, the
// text is unmodified and Enter inserts the document's own line end.
std::optional<FileError> LoadFile(Document& doc, const std::string& path,
                                  MissingFile missing = MissingFile::Create);
// Writes the editor's text to path in the document's encoding, atomically. On success FileName
// becomes path, the stamp is the written file's and the text is unmodified; the undo history is
// kept, so an Undo goes back past the save. A character ANSI cannot store is never replaced: the
// user is asked whether to save as UTF-8 instead; Cancel writes nothing and gives an error of
// code ECANCELED, which is not reported (SaveCancelled). With unchangedSince the file is replaced
// only while it still stands so (refusal Changed otherwise, also when it is gone).
std::optional<FileError> SaveFile(Document& doc, const std::string& path,
                                  const FileStamp* unchangedSince);
// The same, and when path is the document's own file, only while it still is the file the
// document last loaded or saved.
std::optional<FileError> SaveFile(Document& doc, const std::string& path);
bool SaveCancelled(const FileError& error);

// Before modified text is replaced or the window closes: "Save it?" with Save, Discard and
// Cancel. True when the caller may go on: the text was unmodified, saved, or discarded.
bool SaveChangesFirst(Document& doc);

// Reload (Ctrl+L, the Open button's menu): FileName again, after the question; without a file
// name, the remembered AppSettings.FileName that failed to load.
void Reload(Document& doc);
// Open: a file dialog, the question, then LoadFile.
void SelectAndOpen(Document& doc);
// Save (Ctrl+S): the text to FileName, or Save As when there is none. True when it was saved.
bool Save(Document& doc);
// Save As (Ctrl+Shift+S): a file dialog, then SaveTo. True when it was saved.
bool SaveAsFile(Document& doc);
// Saves the text to path and reports a failure. A file that another program changed or deleted
// since the document last loaded or saved it is replaced only when the user says so.
bool SaveTo(Document& doc, const std::string& path);

// Files dropped on the window: only the first is looked at; it is loaded when it is an existing
// file whose name's last four characters, lower-cased, occur in AppSettings.FileExt.
void DropFiles(Document& doc, const QStringList& paths);
bool DropAccepted(const QString& path, const std::string& fileExt);

// "Cannot open the document:" / "Cannot save the document:" and the error, in a message box.
void ReportOpenError(QWidget* owner, const FileError& error);
void ReportSaveError(QWidget* owner, const FileError& error);
