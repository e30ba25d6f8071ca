#include "cli/InputSettings.h"

#include "fileio/PathInfo.h"
#include "frontend/ProjectSettings.h"

std::optional<std::string> OptionsForInput(const InputItem& item, const CliOptions& options,
                                           FormatOptions& format) {
    format = options.format;
    if (!options.projectSettings || item.kind == InputItem::Kind::Error) return std::nullopt;
    std::string start;
    if (item.kind == InputItem::Kind::File)
        start = Utf8Path(FsPath(item.path).parent_path());
    else if (!options.stdinFilename.empty())
        start = Utf8Path(FsPath(options.stdinFilename).parent_path());
    std::optional<FormatOptions> fromFile;
    if (auto error = ProjectOptions(start, fromFile)) return error;
    if (!fromFile) return std::nullopt;
    OverrideGiven(options.given, options.format, *fromFile);
    format = *fromFile;
    return std::nullopt;
}
