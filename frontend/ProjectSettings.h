// The project settings file .zorvane.ini: found beside an input or in a folder above it.
#pragma once

#include "frontend/FrontEndOptions.h"

#include <filesystem>
#include <optional>
#include <string>

inline constexpr const char* kProjectSettingsName = ".zorvane.ini";

struct FoundSettings {
    std::string path;  // to open it by: relative when the search started from a relative folder
    std::string shown; // to name it by: absolute
};

// The first .zorvane.ini in folder (as given: relative to the current folder when relative) or
// in one of its parents up to the root, into found (nothing when there is none). A folder on
// the way that cannot be searched is an error, returned as "FOLDER: reason".
std::optional<std::string> SearchProjectSettings(const std::string& folder,
                                                 std::optional<FoundSettings>& found);

// The formatting options of the first .zorvane.ini found from folder upwards (the defaults under
// its keys) into options, which stays empty when there is none. Returns "PATH: reason" for a
// folder on the way that cannot be searched or a file that cannot be used.
std::optional<std::string> ProjectOptions(const std::string& folder,
                                          std::optional<FormatOptions>& options);
