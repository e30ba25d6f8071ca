// zorvane-format as a command-line formatter: every input formatted, checked or compared.
#pragma once

#include "cli/Options.h"

// Formats the inputs options name as they ask; returns the exit status (0, 1 for --check or
// --diff with changes, 2 on failure).
int RunCommandLine(const CliOptions& options);
