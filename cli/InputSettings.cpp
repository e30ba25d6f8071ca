#include "cli/InputSettings.h"

#include "frontend/ProjectSettings.h"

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
    std::optional<FormatOptions> fromFile;
    if (auto error = ProjectOptions(start, fromFile)) return error;
    if (!fromFile) return std::nullopt;
    OverrideGiven(options.given, options.format, *fromFile);
    format = *fromFile;
    return std::nullopt;
}
