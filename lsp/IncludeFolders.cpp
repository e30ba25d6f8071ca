/*
 * Finds the project's settings file, reads its IncludePath value and splits that into normalized
 * folder paths, kept in the order written.
 */
#include "lsp/IncludeFolders.h"

#include "fileio/ReadFile.h"
#include "frontend/ProjectSettings.h"
#include "settings/IniDocument.h"

#include <filesystem>

namespace fs = std::filesystem;

std::vector<std::string> SplitIncludePath(std::string_view value, const std::string& base) {
    std::vector<std::string> folders;
    while (!value.empty()) {
        const std::size_t semicolon = value.find(';');
        std::string_view folder = value.substr(0, semicolon);
        value =
            semicolon == std::string_view::npos ? std::string_view{} : value.substr(semicolon + 1);
        const std::size_t first = folder.find_first_not_of(" \t\"");
        if (first == std::string_view::npos) continue;
        folder = folder.substr(first, folder.find_last_not_of(" \t\"") - first + 1);
        std::string named(folder);
#ifndef _WIN32
        // Outside Windows a backslash is an ordinary file name byte, so "inc\win" would otherwise
        // name one folder instead of two levels.
        for (char& c : named)
            if (c == '\\') c = '/';
#endif
        fs::path path(named);
        // With an empty base a relative folder stays relative.
        if (path.is_relative() && !base.empty()) path = fs::path(base) / path;
        folders.push_back(path.lexically_normal().string());
    }
    return folders;
}

std::vector<std::string> ProjectIncludeFolders(const std::string& folder) {
    std::optional<FoundSettings> found;
    // A true result from the search or from the read below counts as failure.
    if (SearchProjectSettings(folder, found) || !found) return {};
    std::string bytes;
    if (ReadWholeFile(found->path, bytes)) return {};
    IniDocument ini;
    ini.Parse(bytes);
    const char* value = ini.Get("IncludePath");
    if (!value) return {};
    // The base is the settings file's own folder, which may lie above the folder the search began
    // in.
    return SplitIncludePath(value, fs::path(found->shown).parent_path().string());
}
