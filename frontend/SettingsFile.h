// The formatting options of a settings INI file, for --settings.
#pragma once

#include "format/Format.h"

#include <optional>
#include <string>

// Overwrites options with the file's values; returns "PATH: reason" when the file cannot be used.
std::optional<std::string> ReadSettingsFile(const std::string& path, FormatOptions& options);

// The same for a project's .zorvane.ini, which is held to more: a formatting key whose value is
// not a whole number (0 or 1 for the two switches) is an error too, never read as 0. The file is
// opened by path and named shownAs (when not empty) in the error. Each file is read and parsed
// once per run, and again only once it has changed; safe to call from parallel jobs.
std::optional<std::string> ReadProjectSettingsFile(const std::string& path, FormatOptions& options,
                                                   const std::string& shownAs = {});
