#include "cli/InputSettings.h"

#include "frontend/ProjectSettings.h"
#include "frontend/SettingsFile.h"

#include <filesystem>

namespace fs = std::filesystem;

std::optional<std::string> OptionsForInput(const InputItem& item, const CliOptions& options,
                                           FormatOptions& format) {
    format = options.format;
    if (!options.projectSettings || item.kind == InputItem::Kind::Error) return std::nullopt;
    std::string start;
    if (item.kind == InputItem::Kind::File)
        start = fs::path(item.path).parent_path().string();
    else if (!options.stdinFilename.empty())
        start = fs::path(options.stdinFilename).parent_path().string();
    std::optional<FoundSettings> found;
    if (auto error = SearchProjectSettings(start, found)) return error;
    if (!found) return std::nullopt;
    FormatOptions fromFile;
    if (auto error = ReadProjectSettingsFile(found->path, fromFile, found->shown)) return error;
    OverrideGiven(options.given, options.format, fromFile);
    format = fromFile;
    return std::nullopt;
}
