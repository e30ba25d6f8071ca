// What one input contributes to the run: its output, its messages, its outcome.
#pragma once

#include "cli/InputFiles.h"
#include "cli/Options.h"
#include "frontend/StandardOutput.h"

#include <string>

struct ItemResult {
    std::string out;      // for standard output
    std::string err;      // for standard error
    bool changed = false; // formatting changes the input
    bool failed = false;  // the input could not be read, formatted or written
};

// With direct, output goes to it piece by piece instead of into the result's out: the formatted
// text of the print mode while the pass runs, and the diff of --diff once the formatted text is
// complete and the file was found unchanged since it was read. A failure found after part of
// the output went out (the formatted text would be too large, the file changed while it was
// read) still fails the input, and what went out stays out. Everything else is held in the
// result.
ItemResult ProcessInput(const InputItem& item, const CliOptions& options,
                        StandardOutput* direct = nullptr);
