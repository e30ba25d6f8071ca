// zorvane-format --structure: where the blocks of each input do not balance, in compiler style.
#pragma once

#include "cli/Options.h"

// Prints "FILE:LINE: message" for every report of every input, on standard output; returns the
// exit status: 1 when any input has a report, 2 when an input could not be read, else 0.
int RunStructureReport(const CliOptions& options);
