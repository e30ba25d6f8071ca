// The first error of a compile log, where the compiler names its file, line and column:
//   Error 516 in C:\PB\tempfiles\zorvane_temp.bas(12:005):  Variable expected
//   Line 12: x = = 3
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct CompileError {
    std::string number;    // "516"
    std::string file;      // the path as the log writes it
    bool inSource = false; // the file is the compiled copy of the document, not an #INCLUDE file
    int line = 0;          // counted from 1
    int column = 0;        // counted from 1; 0 when the log gives none
    std::string text;      // what went wrong: "Variable expected"
};

// The first line that reads "Error N in FILE(LINE:COL)" (any letter case, the column optional,
// spaces free) and what it says went wrong: the text after the place, else the "Line N:" line
// that follows. sourceName is the compiled copy's file name, compared without letter case.
std::optional<CompileError> FirstCompileError(std::string_view log, std::string_view sourceName);

// For the status line: "Error 516 in line 12: Variable expected", with the file's name for an
// error in an #INCLUDE file ("Error 516 in WIN32API.INC line 12: ...").
std::string CompileErrorText(const CompileError& error);
