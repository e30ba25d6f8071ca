// Replacing a file's content so that readers see either the old or the whole new file.
#pragma once

#include "fileio/FileError.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct WriteOptions {
    // Refuse a file the user may not write (EACCES), as a direct write would, although its
    // folder would allow the rename over it.
    bool refuseReadOnly = false;
    // Give the new file the old one's owner and group where the user may (root may).
    bool keepOwner = false;
};

// Writes the pieces, one after the other, to a new file in the target's folder, gives it the
// target's permission bits, syncs it and renames it over the target, so a crash or a full disk
// leaves either the old file whole or the new one whole. A symbolic link stays a link: the file
// it points at is replaced. A missing target is created with the usual permissions of a new file;
// a folder or any other file that is not a regular file is refused. On failure the target is
// untouched, no temporary file is left and the error says which step failed.
std::optional<FileError> WriteFileAtomically(const std::string& path,
                                             std::span<const std::string_view> pieces,
                                             const WriteOptions& options = {});
std::optional<FileError> WriteFileAtomically(const std::string& path, std::string_view bytes,
                                             const WriteOptions& options = {});
