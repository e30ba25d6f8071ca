#include "frontend/SettingsFile.h"

// Built when the settings library is not part of the build.
std::optional<std::string> ReadSettingsFile(const std::string& path, FormatOptions&) {
    return path + ": settings files are not supported by this build";
}

std::optional<std::string> ReadProjectSettingsFile(const std::string& path, FormatOptions& options,
                                                   const std::string& shownAs) {
    return ReadSettingsFile(shownAs.empty() ? path : shownAs, options);
}
