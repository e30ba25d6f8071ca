// The Run command: the editor's text compiled with the PowerBASIC compiler in the work folder,
// and the built program started when the compile log shows no error.
#pragma once

#include "editor/SciOps.h"
#include "fileio/TextEncoding.h"

#include <QStringList>

#include <string>
#include <string_view>

class QWidget;

// programFolder is the program's folder with its trailing separator. While the compiler runs a
// progress box keeps input out of the owner's window, which goes on repainting; its Cancel ends
// the compiler, and then nothing is run and "Compilation cancelled." shows in the owner's status
// bar. The current folder is the work folder while the compiler runs and the program's folder
// again afterwards, whatever the outcome. The source is in the document's encoding.
void CompileAndExecute(QWidget* owner, SciHandle hSci, const std::string& programFolder,
                       const FileEncoding& encoding);

// Whether a compile is under way; no other command runs then.
bool CompileRunning();

// For the main window's close: true when no compiler runs. While one runs, asks whether to
// cancel the compile and close; on Yes cancels it, waits until the compiler has ended and
// returns true; on No returns false and the compile goes on.
bool ConfirmCancelCompileForClose();

// The compiler's arguments after its path: /I"<include folder>",
// "<program folder>tempfiles/zorvane_temp.bas"/L and /Q, each one argument, quotes included.
QStringList CompilerArguments(const std::string& includeFolder, const std::string& programFolder);

// Whether a compile log reports an error: "error " (with the space) in any letter case.
bool LogShowsErrors(std::string_view log);
