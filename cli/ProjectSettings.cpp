/*
 * Settles the options of one input: the command line's stand unless the upward search finds a
 * settings file, whose values are then used except where the command line gave its own.
 */
#include "cli/ProjectSettings.h"

#include "cli/SettingsFile.h"

#include <system_error>

namespace fs = std::filesystem;

std::optional<fs::path> FindProjectSettings(const fs::path& folder) {
    std::error_code error;
    fs::path dir = fs::absolute(folder, error);
    if (error) return std::nullopt;
    for (;;) {
        fs::path candidate = dir / kProjectSettingsName;
        // Anything of that name counts, a folder too: reading it then says what is wrong.
        if (fs::exists(fs::symlink_status(candidate, error))) return candidate;
        // Tested after the lookup, so the root is searched too; the root is its own parent, so the
        // loop would never end without this.
        if (!dir.has_relative_path()) return std::nullopt; // the root
        dir = dir.parent_path();
    }
}

std::optional<std::string> OptionsForInput(const InputItem& item, const CliOptions& options,
                                           FormatOptions& format) {
    format = options.format;
    if (!options.projectSettings || item.kind == InputItem::Kind::Error) return std::nullopt;
    fs::path start;
    if (item.kind == InputItem::Kind::File)
        start = fs::path(item.path).parent_path();
    else if (!options.stdinFilename.empty())
        start = fs::path(options.stdinFilename).parent_path();
    // A bare name such as a.txt has an empty parent path, as does unnamed standard input.
    if (start.empty()) start = ".";
    const auto found = FindProjectSettings(start);
    if (!found) return std::nullopt;
    FormatOptions fromFile;
    if (auto error = ReadProjectSettingsFile(found->string(), fromFile)) return error;
    OverrideGiven(options.given, options.format, fromFile);
    format = fromFile;
    return std::nullopt;
}
