// The project settings file .zorvane.ini: found beside an input or in a folder above it.
#pragma once

#include "cli/InputFiles.h"
#include "cli/Options.h"

#include <filesystem>
#include <optional>
#include <string>

inline constexpr const char* kProjectSettingsName = ".zorvane.ini";

// The first .zorvane.ini in folder or in one of its parents up to the root, or nothing.
std::optional<std::filesystem::path> FindProjectSettings(const std::filesystem::path& folder);

// The formatting options for one input: the command line's, over those of the project file
// found for it when the search is on (standard input searches from the folder of
// --stdin-filename, or the current folder). Returns "PATH: reason" for a file that cannot be
// used.
std::optional<std::string> OptionsForInput(const InputItem& item, const CliOptions& options,
                                           FormatOptions& format);
