// zorvane-format: the command-line face of the formatting engine.
#include "cli/InputFiles.h"
#include "cli/Options.h"
#include "cli/OrderedRun.h"
#include "cli/ProcessInput.h"
#include "cli/StructureRun.h"
#include "fileio/Descriptor.h"

#include <unistd.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const CliOptions& options = *parsed.options;
    if (options.structure) return RunStructureReport(options);

    // Only in-place mode asks for unique files, since a file named twice would otherwise be
    // rewritten by two jobs.
    auto items =
        CollectInputs(options.paths, options.extensions, options.mode == OutputMode::InPlace);
    NameStandardInput(items, options.stdinFilename);
    bool failed = false;
    bool changed = false;
    bool outputBroken = false;
    // The first function may run for several items at once and only reads the shared items and
    // options. The second changes the plain flags above, so it relies on getting one result at a
    // time.
    RunInOrder(
        items.size(), options.jobs, [&](std::size_t i) { return ProcessInput(items[i], options); },
        [&](ItemResult& result) {
            failed = failed || result.failed;
            changed = changed || result.changed;
            // After the first failed write, later results skip standard output but still count in
            // the flags and still print their messages.
            if (!outputBroken) {
                int error = WriteAll(STDOUT_FILENO, result.out);
                if (error == 0) error = WriteAll(STDOUT_FILENO, result.outTail);
                if (error != 0) {
                    outputBroken = true;
                    failed = true;
                    WriteAll(STDERR_FILENO, std::string("zorvane-format: standard output: ") +
                                                std::strerror(error) + "\n");
                }
            }
            WriteAll(STDERR_FILENO, result.err);
        });

    if (failed) return 2;
    // Failure outranks change: one failed and one changed file give 2. A change alone gives 1 in
    // Check or Diff mode and 0 otherwise.
    const bool reportsChanges =
        options.mode == OutputMode::Check || options.mode == OutputMode::Diff;
    return reportsChanges && changed ? 1 : 0;
}
