// Format with the structure report: after a whole-document Format whose blocks do not balance,
// the status line shows the first report until the next command, and Go To Line offers its line.
#pragma once

#include <cstddef>

class MainWindow;

// The Format command, and the report when it formatted the whole document.
void FormatWithStructureReport(MainWindow& w);

// Every command starts here: the report shown goes, and its line (0 for none) is returned for a
// Go To Line that follows it at once.
std::size_t TakeStructureReport(MainWindow& w);
