// The Run command: the editor's text compiled with the PowerBASIC compiler in the work folder,
// and the built program started when the compile log shows no error.
#pragma once

#include "editor/SciOps.h"

#include <QStringList>

#include <string>
#include <string_view>

class QWidget;

// programFolder is the program's folder with its trailing separator. While the compiler runs a
// modal progress box keeps other commands out and the windows repaint; the current folder is
// the work folder then and the program's folder again afterwards, whatever the outcome.
void CompileAndExecute(QWidget* owner, SciHandle hSci, const std::string& programFolder);

// Whether a compile is under way; no other command runs then.
bool CompileRunning();

// The compiler's arguments after its path: /I"<include folder>",
// "<program folder>tempfiles/zorvane_temp.bas"/L and /Q, each one argument, quotes included.
QStringList CompilerArguments(const std::string& includeFolder, const std::string& programFolder);

// Whether a compile log reports an error: "error " (with the space) in any letter case.
bool LogShowsErrors(std::string_view log);
