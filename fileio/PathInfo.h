// What a path names, and the names in a folder, as the file system tells them.
#pragma once

#include "fileio/FileStamp.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class PathKind { Regular, Folder, Link, Other };

struct PathInfo {
    PathKind kind = PathKind::Other;
    FileStamp stamp;
};

// 0 and info, else the errno of the failure (ENOENT for a missing path). A symbolic link (on
// Windows any reparse point that is not followed by default) is followed when followLinks is set,
// otherwise reported as PathKind::Link.
int StatPath(const std::string& path, bool followLinks, PathInfo& info);

struct FolderEntry {
    std::string name;
    // Regular, Folder or Link when the listing tells; Other when it does not (look with StatPath).
    PathKind kind = PathKind::Other;
};

// The entries of folder, "." and ".." left out, in no particular order. 0, else the errno; an
// error after some entries were read leaves those in entries.
int ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);

// Whether c separates the names of a path: '/' everywhere, '\' too on Windows.
bool IsPathSeparator(char c);

// The folder part of path with its final separator ("a/b/" of "a/b/c", "C:" of "C:x.bas"), or
// empty when path is a bare name.
std::string FolderOf(const std::string& path);

// The native separator: what goes between a folder and a name the program joins to it.
char NativeSeparator();

// Whether path is absolute ("/x"; on Windows also "C:\x", "C:/x" and "\\server\share\x").
bool IsAbsolutePath(std::string_view path);

// std::filesystem paths of UTF-8 names: on Windows a std::string is taken for the ANSI code page,
// which cannot hold every name.
std::filesystem::path FsPath(std::string_view utf8);
std::string Utf8Path(const std::filesystem::path& path);
