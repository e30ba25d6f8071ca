/*
 * Passes a line number from Format to the next command through w.structureLine, which is set
 * together with the status message and cleared together with it.
 */
#include "app/StructureStatus.h"

#include "app/MainWindow.h"
#include "editor/SciCommands.h"
#include "editor/SciOps.h"
#include "format/Structure.h"

#include <QStatusBar>

#include <string>
#include <vector>

void FormatWithStructureReport(MainWindow& w) {
    // The report comes from the pass that formatted the whole document; none for a selection.
    const std::vector<StructureReport> reports = SciFormatReporting(w.hSci);
    if (reports.empty()) return;
    const StructureReport& first = reports.front();
    w.structureLine = first.line;
    const std::string text = "Line " + std::to_string(first.line) + ": " + ReportBrief(first);
    w.statusBar()->showMessage(QString::fromStdString(text));
}

std::size_t TakeStructureReport(MainWindow& w) {
    const std::size_t line = w.structureLine;
    // 0 means no report is showing, so a status message from elsewhere is left alone.
    if (line != 0) {
        w.structureLine = 0;
        w.statusBar()->clearMessage();
    }
    return line;
}
