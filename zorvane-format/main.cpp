// zorvane-format: the formatting engine on the command line or as a language server. The
// command line chooses which; neither knows the other.
#include "cli/Options.h"
#include "cli/RunCommandLine.h"
#include "cli/StructureRun.h"
#include "fileio/TemporaryFiles.h"
#include "lsp/Server.h"

#include <unistd.h>

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    RemoveTemporariesOnSignals();
    const CliOptions& options = *parsed.options;
    if (options.structure) return RunStructureReport(options);
    if (options.lsp) return RunServer(options, STDIN_FILENO, STDOUT_FILENO);
    return RunCommandLine(options);
}
