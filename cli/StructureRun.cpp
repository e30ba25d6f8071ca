/*
 * Collects the whole list of inputs first, then reads and checks them one at a time in that order.
 * Each input yields an Outcome, and these are merged into the exit status. An input that cannot be
 * read gets a message and the run goes on, while a failure of standard output is told once.
 */
#include "cli/StructureRun.h"

#include "cli/InputFiles.h"
#include "fileio/Descriptor.h"
#include "fileio/ReadFile.h"
#include "format/Structure.h"
#include "frontend/StandardOutput.h"

#include <cstring>
#include <exception>
#include <string>

namespace {

struct Outcome {
    bool reported = false;
    bool failed = false;
};

Outcome ReportInput(const InputItem& item, StandardOutput& out) {
    std::string text;
    std::string problem;
    if (item.kind == InputItem::Kind::Error) {
        problem = item.error;
    } else if (item.kind == InputItem::Kind::StandardInput) {
        if (const int code = ReadToEnd(StandardInputHandle(), text)) problem = std::strerror(code);
    } else if (const auto error = ReadWholeFile(item.path, text, {.refuseLink = item.walked})) {
        problem = error->Detail();
    }
    if (!problem.empty()) {
        // Reports of earlier inputs go out before the message, so the two appear in the order of
        // the inputs.
        out.Flush();
        WriteMessage("zorvane-format: " + item.path + ": " + problem + "\n");
        return {false, true};
    }
    const auto reports = ReportStructure(text);
    for (const StructureReport& report : reports)
        out.Write(item.path + ":" + std::to_string(report.line) + ": " + ReportMessage(report) +
                  "\n");
    return {!reports.empty(), false};
}

} // namespace

int RunStructureReport(const CliOptions& options) {
    std::vector<InputItem> items;
    CollectInputs(options.paths, options.extensions, false, [&](InputItem item) {
        NameStandardInput(item, options.stdinFilename);
        items.push_back(std::move(item));
    });
    Outcome all;
    StandardOutput out;
    bool outputReported = false;
    for (const InputItem& item : items) {
        Outcome one;
        // An exception fails this input alone; the inputs after it are still processed.
        try {
            one = ReportInput(item, out);
        } catch (const std::exception& error) {
            out.Flush();
            WriteMessage("zorvane-format: " + item.path + ": " + error.what() + "\n");
            one.failed = true;
        }
        all.reported = all.reported || one.reported;
        all.failed = all.failed || one.failed;
        // A report that did not reach standard output is no report; told once, when found.
        if (out.Error() != 0 && !outputReported) {
            outputReported = true;
            ReportStandardOutputFailure(out.Error());
        }
    }
    // The last flush may be the first to fail, after the loop's own check has run.
    if (!out.Flush() && !outputReported) ReportStandardOutputFailure(out.Error());
    // Failure outranks reports: one unreadable input and one with a report give 2, not 1.
    if (all.failed || out.Error() != 0) return 2;
    return all.reported ? 1 : 0;
}
