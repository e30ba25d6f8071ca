// The formatting options of a settings INI file, for --settings.
#pragma once

#include "format/Format.h"

#include <optional>
#include <string>

// Overwrites options with the file's values; returns "PATH: reason" when the file cannot be used.
std::optional<std::string> ReadSettingsFile(const std::string& path, FormatOptions& options);
