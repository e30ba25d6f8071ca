#include "cli/RunCommandLine.h"

#include "cli/InputFiles.h"
#include "cli/OrderedRun.h"
#include "cli/ProcessInput.h"
#include "cli/WalkedRun.h"
#include "fileio/Descriptor.h"
#include "fileio/MappedFile.h"
#include "frontend/StandardOutput.h"

#include <string>

int RunCommandLine(const CliOptions& options) {
    // The files read on this thread (all of them with one job) share one buffer.
    const ThreadReadBuffer reading;
    bool failed = false;
    bool changed = false;
    bool outputReported = false;
    StandardOutput out;
    // A failure of standard output is told once and fails the run.
    auto reportOutput = [&] {
        if (out.Error() == 0 || outputReported) return;
        outputReported = true;
        failed = true;
        ReportStandardOutputFailure(out.Error());
    };
    // One input, or one job at a time: a formatted text goes out while it is made, instead of
    // being held whole.
    const unsigned threads = NamesOneInput(options.paths) ? 1 : options.jobs;
    const bool inTurn = threads <= 1;
    auto emit = [&](ItemResult& result) {
        failed = failed || result.failed;
        changed = changed || result.changed;
        out.Write(result.out);
        if (!result.err.empty()) out.Flush();
        reportOutput();
        WriteMessage(result.err);
    };
    if (!inTurn && options.mode != OutputMode::InPlace) {
        // The folders are listed on the workers too: on one thread the walk of a large tree
        // alone takes longer than the formatting does on all the others.
        WalkedRun run(
            threads, options.extensions,
            [&options](const InputItem& walked) {
                InputItem item = walked;
                NameStandardInput(item, options.stdinFilename);
                return ProcessInput(item, options, nullptr);
            },
            emit);
        run.Run(options.paths);
    } else {
        // -i lists each file once however often it is reached, the first time in the walk's
        // order: that walk stays on this thread.
        OrderedRun run(threads, emit);
        CollectInputs(options.paths, options.extensions, options.mode == OutputMode::InPlace,
                      [&](InputItem item) {
                          NameStandardInput(item, options.stdinFilename);
                          run.Add([&options, &out, inTurn, item = std::move(item)] {
                              return ProcessInput(item, options, inTurn ? &out : nullptr);
                          });
                      });
        run.Finish();
    }
    out.Flush();
    reportOutput();

    if (failed) return 2;
    const bool reportsChanges =
        options.mode == OutputMode::Check || options.mode == OutputMode::Diff;
    return reportsChanges && changed ? 1 : 0;
}
