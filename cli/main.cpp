// zorvane-format: the command-line face of the formatting engine.
#include "cli/InputFiles.h"
#include "cli/Options.h"
#include "cli/OrderedRun.h"
#include "cli/ProcessInput.h"
#include "cli/StandardOutput.h"
#include "fileio/Descriptor.h"

#include <unistd.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const CliOptions& options = *parsed.options;

    const auto items =
        CollectInputs(options.paths, options.extensions, options.mode == OutputMode::InPlace);
    bool failed = false;
    bool changed = false;
    bool outputReported = false;
    StandardOutput out;
    // One job at a time: a formatted text goes out while it is made, instead of held whole.
    const bool inTurn = items.size() <= 1 || options.jobs <= 1;
    RunInOrder(
        items.size(), options.jobs,
        [&](std::size_t i) { return ProcessInput(items[i], options, inTurn ? &out : nullptr); },
        [&](ItemResult& result) {
            failed = failed || result.failed;
            changed = changed || result.changed;
            out.Write(result.out);
            if (out.Error() != 0 && !outputReported) {
                outputReported = true;
                failed = true;
                WriteAll(STDERR_FILENO, std::string("zorvane-format: standard output: ") +
                                            std::strerror(out.Error()) + "\n");
            }
            WriteAll(STDERR_FILENO, result.err);
        });

    if (failed) return 2;
    const bool reportsChanges =
        options.mode == OutputMode::Check || options.mode == OutputMode::Diff;
    return reportsChanges && changed ? 1 : 0;
}
