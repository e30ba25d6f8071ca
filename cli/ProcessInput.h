// What one input contributes to the run: its output, its messages, its outcome.
#pragma once

#include "cli/InputFiles.h"
#include "cli/Options.h"

#include <string>

struct ItemResult {
    std::string out;          // for standard output
    std::string_view outTail; // written right after out (the final line break, kept apart)
    std::string err;          // for standard error
    bool changed = false;     // formatting changes the input
    bool failed = false;      // the input could not be read, formatted or written
};

ItemResult ProcessInput(const InputItem& item, const CliOptions& options);
