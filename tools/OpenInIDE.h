// The IDE command: the editor's text handed to the PowerBASIC IDE through the work folder.
#pragma once

#include "editor/SciOps.h"
#include "fileio/TextEncoding.h"

#include <string>

class QWidget;

// Says so and writes nothing when PathIDE names no file. Otherwise writes the source file and
// starts the IDE with "tempfiles/zorvane_temp.bas" as its one argument, in the program's folder
// (with its trailing separator), without waiting for it. A source that cannot be written, or an
// IDE that does not start, is reported in the numbered error box; the IDE is not started on a
// source file that was not written. The source is in the document's encoding.
void OpenInIDE(QWidget* owner, SciHandle hSci, const std::string& programFolder,
               const FileEncoding& encoding);
