// The formatting options of one input of the command line.
#pragma once

#include "cli/InputFiles.h"
#include "cli/Options.h"

#include <optional>
#include <string>

// The formatting options for one input: the command line's, over those of the project file
// found for it when the search is on (standard input searches from the folder of
// --stdin-filename, or the current folder). Returns "PATH: reason" for a file that cannot be
// used or a folder that cannot be searched.
std::optional<std::string> OptionsForInput(const InputItem& item, const CliOptions& options,
                                           FormatOptions& format);
