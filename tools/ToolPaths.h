// The paths of the PowerBASIC tools and their include folders, chosen in dialogs and kept in
// AppSettings, and the work folder "tempfiles" beside the program that receives what is handed
// to the tools.
#pragma once

#include "editor/SciOps.h"
#include "fileio/FileError.h"
#include "fileio/TextEncoding.h"

#include <QString>

#include <optional>
#include <string>

class QWidget;
struct SettingsRecord;

// programFolder, here and below, is the program's folder with its trailing separator.
// The work folder, without a trailing separator.
std::string WorkFolder(const std::string& programFolder);
// The source file handed to the tools, relative to the program's folder and in full.
inline constexpr const char* kRelativeSource = "tempfiles/zorvane_temp.bas";
std::string SourcePath(const std::string& programFolder);

// Start-up: makes the work folder when it is missing. A failure is not reported: the writes
// into the folder fail later and say so.
void CreateSubFolder(const std::string& programFolder);

// The include folder of a compile: PathIncludeVM when UseVelmont is set, else PathIncludePB.
const std::string& IncludeFolder(const SettingsRecord& settings);

// A path kept in the settings, as a file name of this system.
QString SettingPath(const std::string& path);
// Whether path names something that is there and is not a folder.
bool NamesFile(const QString& path);

// The editor's text in the document's encoding followed by CR LF, in the source file (replacing
// it whole), so the tools get the bytes the document's file holds. A character ANSI cannot store
// writes nothing: the error has code EILSEQ and its reason names the line.
std::optional<FileError> WriteSource(SciHandle hSci, const std::string& programFolder,
                                     const FileEncoding& encoding);
// For that error: its reason in a warning box with caption, and true; false for any other error.
bool ReportUnstorableSource(QWidget* owner, const QString& caption, const FileError& error);

// The tool paths: a file dialog for the IDE and the compiler, a folder dialog for the include
// folders. Cancel changes nothing.
void SelectIDE(QWidget* owner);
void SelectCompiler(QWidget* owner);
void SelectPBFolder(QWidget* owner);
void SelectVelmontFolder(QWidget* owner);
