// zorvane-format: the formatting engine on the command line or as a language server. The
// command line chooses which; neither knows the other.
#include "cli/Arguments.h"
#include "cli/Options.h"
#include "cli/RunCommandLine.h"
#include "cli/StructureRun.h"
#include "fileio/NativeHandle.h"
#include "fileio/TemporaryFiles.h"
#include "lsp/Server.h"

int main(int argc, char** argv) {
    UseBinaryStandardStreams();
    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const ParsedCommandLine parsed =
        ParseCommandLine(static_cast<int>(arguments.size()), pointers.data());
    if (!parsed.options) return parsed.exitCode;
    RemoveTemporariesOnSignals();
    const CliOptions& options = *parsed.options;
    if (options.structure) return RunStructureReport(options);
    if (options.lsp) return RunServer(options, StandardInputHandle(), StandardOutputHandle());
    return RunCommandLine(options);
}
