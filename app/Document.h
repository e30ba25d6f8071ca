// The current document: the file AppSettings.FileName names, moved into and out of the editor as
// raw bytes. A failure is reported with the path and the system's reason and changes nothing:
// the editor text, its undo history, FileName and the title stay as they were.
#pragma once

#include "fileio/FileError.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

class MainWindow;

// What a load does with a missing file. The document named in the settings (start-up, Reload)
// is created empty in its folder; a file just chosen in the Open dialog or dropped existed a
// moment ago, so its absence is an error and the editor keeps what it holds.
enum class MissingFile { Create, Fail };

// Reads path into the editor. On success FileName becomes path, the undo history is emptied and
// the title names the file.
std::optional<FileError> LoadFile(MainWindow& w, const std::string& path,
                                  MissingFile missing = MissingFile::Create);
// Writes every byte of the editor to path, atomically. On success FileName becomes path and the
// undo history is emptied; the title stays.
std::optional<FileError> SaveFile(MainWindow& w, const std::string& path);

// Reload (Ctrl+L, the Open button's menu): FileName again, whatever the editor holds.
void Reload(MainWindow& w);
// The Open and SaveAs buttons: a file dialog, then LoadFile or SaveFile.
void SelectAndOpen(MainWindow& w);
void SaveAsFile(MainWindow& w);

// Files dropped on the window: only the first is looked at; it is loaded when it is an existing
// file whose name's last four characters, lower-cased, occur in AppSettings.FileExt.
void DropFiles(MainWindow& w, const QStringList& paths);
bool DropAccepted(const QString& path, const std::string& fileExt);

// "Cannot open the document:" / "Cannot save the document:" and the error, in a message box.
void ReportOpenError(MainWindow& w, const FileError& error);
void ReportSaveError(MainWindow& w, const FileError& error);
