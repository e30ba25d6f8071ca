#include "frontend/ProjectSettings.h"

#include "fileio/PathInfo.h"
#include "frontend/SettingsFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

std::string Join(const std::string& folder, const char* name) {
    return !folder.empty() && IsPathSeparator(folder.back()) ? folder + name
                                                             : folder + NativeSeparator() + name;
}

// The root of the file system the folder is on ("/", or a drive's or share's root on Windows).
bool IsRoot(const std::string& folder) {
    if (folder == "/") return true;
    std::error_code error;
    const std::string root = Utf8Path(fs::absolute(FsPath(folder), error).root_path());
    PathInfo here, top;
    return !error && StatPath(folder, true, here) == 0 && StatPath(root, true, top) == 0 &&
           here.stamp.device == top.stamp.device && here.stamp.inode == top.stamp.inode;
}

// The folder above, folder being lexically normal: a name taken off the end while there is one
// (so "a/link/b" goes through "a/link" as the user sees it), else one ".." more.
std::string Up(const std::string& folder) {
    if (folder == ".") return "..";
    const fs::path path = FsPath(folder);
    if (path.filename() == "..") return folder + "/..";
    const std::string parent = Utf8Path(path.parent_path());
    if (!parent.empty()) return parent;
    return path.is_absolute() ? "/" : ".";
}

// The folder as messages name it: absolute and without "." or ".." steps.
std::string Shown(const std::string& folder) {
    std::error_code error;
    const fs::path absolute = fs::absolute(FsPath(folder), error);
    if (error) return folder;
    std::string shown = Utf8Path(absolute.lexically_normal());
    const auto last = shown.find_last_not_of(kSeparators);
    return last == std::string::npos ? "/" : shown.substr(0, last + 1);
}

// The first folder on the way to folder (folder itself included) that cannot be searched: the one
// a failed look-up inside folder is to be blamed on.
std::string Unsearchable(const std::string& folder) {
#ifdef _WIN32
    // Windows lets a folder be passed through without the right to list it.
    return folder;
#endif
    const bool absolute = folder.starts_with('/');
    if (PathInfo info; !absolute && StatPath("./.", true, info) != 0) return ".";
    std::string prefix(absolute ? 1 : 0, '/');
    std::size_t from = prefix.size();
    while (from <= folder.size()) {
        std::size_t slash = folder.find('/', from);
        if (slash == std::string::npos) slash = folder.size();
        if (slash > from) {
            prefix += folder.substr(from, slash - from);
            PathInfo info;
            if (StatPath(prefix + "/.", true, info) == EACCES) return prefix;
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
    std::string dir = Utf8Path(FsPath(folder.empty() ? "." : folder).lexically_normal());
    // "a/" as "a"; only the root keeps its slash.
    const auto last = dir.find_last_not_of(kSeparators);
    if (last == std::string::npos)
        dir = std::string(dir.empty() ? "." : "/");
    else
        dir.resize(last + 1);
    for (;;) {
        std::string candidate = Join(dir, kProjectSettingsName);
        // Anything of that name counts, a folder too: reading it then says what is wrong.
        PathInfo info;
        const int code = StatPath(candidate, false, info);
        if (code == 0) {
            found = FoundSettings{candidate, Join(Shown(dir), kProjectSettingsName)};
            return std::nullopt;
        }
        if (code != ENOENT) {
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
