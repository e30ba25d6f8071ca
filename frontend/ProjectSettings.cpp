#include "frontend/ProjectSettings.h"

#include "frontend/SettingsFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Join(const std::string& folder, const char* name) {
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

bool IsRoot(const std::string& folder) {
    struct stat here {
    }, root{};
    return folder == "/" || (stat(folder.c_str(), &here) == 0 && stat("/", &root) == 0 &&
                             here.st_dev == root.st_dev && here.st_ino == root.st_ino);
}

// The folder above, folder being lexically normal: a name taken off the end while there is one
// (so "a/link/b" goes through "a/link" as the user sees it), else one ".." more.
std::string Up(const std::string& folder) {
    if (folder == ".") return "..";
    const fs::path path(folder);
    if (path.filename() == "..") return folder + "/..";
    const std::string parent = path.parent_path().string();
    if (!parent.empty()) return parent;
    return path.is_absolute() ? "/" : ".";
}

// The folder as messages name it: absolute and without "." or ".." steps.
std::string Shown(const std::string& folder) {
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error);
    if (error) return folder;
    std::string shown = absolute.lexically_normal().string();
    const auto last = shown.find_last_not_of('/');
    return last == std::string::npos ? "/" : shown.substr(0, last + 1);
}

// The first folder on the way to folder (folder itself included) that cannot be searched: the one
// a failed look-up inside folder is to be blamed on.
std::string Unsearchable(const std::string& folder) {
    const bool absolute = folder.starts_with('/');
    if (struct stat st{}; !absolute && stat("./.", &st) != 0) return ".";
    std::string prefix(absolute ? 1 : 0, '/');
    std::size_t from = prefix.size();
    while (from <= folder.size()) {
        std::size_t slash = folder.find('/', from);
        if (slash == std::string::npos) slash = folder.size();
        if (slash > from) {
            prefix += folder.substr(from, slash - from);
            struct stat st {};
            if (stat((prefix + "/.").c_str(), &st) != 0 && errno == EACCES) return prefix;
            prefix += '/';
        }
        from = slash + 1;
    }
    return folder;
}

} // namespace

std::optional<std::string> SearchProjectSettings(const std::string& folder,
                                                 std::optional<FoundSettings>& found) {
    found.reset();
    std::string dir = fs::path(folder.empty() ? "." : folder).lexically_normal().string();
    // "a/" as "a"; only the root keeps its slash.
    const auto last = dir.find_last_not_of('/');
    if (last == std::string::npos)
        dir = std::string(dir.empty() ? "." : "/");
    else
        dir.resize(last + 1);
    for (;;) {
        std::string candidate = Join(dir, kProjectSettingsName);
        // Anything of that name counts, a folder too: reading it then says what is wrong.
        struct stat st {};
        if (lstat(candidate.c_str(), &st) == 0) {
            found = FoundSettings{candidate, Join(Shown(dir), kProjectSettingsName)};
            return std::nullopt;
        }
        if (errno != ENOENT) {
            const int code = errno;
            const std::string blamed = code == EACCES ? Unsearchable(dir) : dir;
            return Shown(blamed) + ": cannot search the folder for " + kProjectSettingsName + ": " +
                   std::strerror(code);
        }
        if (IsRoot(dir)) return std::nullopt;
        dir = Up(dir);
    }
}

std::optional<std::string> ProjectOptions(const std::string& folder,
                                          std::optional<FormatOptions>& options) {
    options.reset();
    std::optional<FoundSettings> found;
    if (auto error = SearchProjectSettings(folder, found)) return error;
    if (!found) return std::nullopt;
    FormatOptions fromFile;
    if (auto error = ReadProjectSettingsFile(found->path, fromFile, found->shown)) return error;
    options = fromFile;
    return std::nullopt;
}
