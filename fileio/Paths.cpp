/*
 * Splits and classifies path text without asking the file system, and converts between UTF-8
 * strings and std::filesystem paths. The platform rules hang on the constant kWindows, so both
 * platforms compile every branch.
 */
#include "fileio/PathInfo.h"

namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

bool IsPathSeparator(char c) {
    return c == '/' || (kWindows && c == '\\');
}

char NativeSeparator() {
    return kWindows ? '\\' : '/';
}

// The last separator is kept, so a name can be appended directly: "/x" gives "/", and "a/b/" comes
// back whole.
std::string FolderOf(const std::string& path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1])) return path.substr(0, i);
    // "C:name" names a file in drive C's current folder.
    if (kWindows && path.size() >= 2 && path[1] == ':' && IsDriveLetter(path[0]))
        return path.substr(0, 2);
    return std::string();
}

bool IsAbsolutePath(std::string_view path) {
    if (path.starts_with('/')) return true;
    if (!kWindows) return false;
    if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) return true;
    // "C:x" fails here, since it starts from drive C's current folder.
    return path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && IsPathSeparator(path[2]);
}

std::filesystem::path FsPath(std::string_view utf8) {
    // The char8_t text is what makes std::filesystem take the bytes as UTF-8.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Path(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}
