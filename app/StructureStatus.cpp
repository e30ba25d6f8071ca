#include "app/StructureStatus.h"

#include "app/MainWindow.h"
#include "editor/SciCommands.h"
#include "editor/SciOps.h"
#include "format/Structure.h"

#include <QStatusBar>

#include <string>

void FormatWithStructureReport(MainWindow& w) {
    const bool wholeDocument = SCI_GetSelectionStart(w.hSci) == SCI_GetSelectionEnd(w.hSci);
    SciFormat(w.hSci);
    if (!wholeDocument) return;
    const auto reports = ReportStructure(SCI_GetTextView(w.hSci));
    if (reports.empty()) return;
    const StructureReport& first = reports.front();
    w.structureLine = first.line;
    const std::string text = "Line " + std::to_string(first.line) + ": " + first.brief;
    w.statusBar()->showMessage(QString::fromStdString(text));
}

std::size_t TakeStructureReport(MainWindow& w) {
    const std::size_t line = w.structureLine;
    if (line != 0) {
        w.structureLine = 0;
        w.statusBar()->clearMessage();
    }
    return line;
}
