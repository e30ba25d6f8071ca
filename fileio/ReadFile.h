// Reading a whole file as raw bytes.
#pragma once

#include "fileio/FileError.h"
#include "fileio/FileStamp.h"

#include <cstddef>
#include <optional>
#include <string>

struct ReadOptions {
    // A missing file is created empty (in an existing folder) and reads as no bytes.
    bool createMissing = false;
    // A symbolic link at the path itself is refused (ELOOP) instead of followed.
    bool refuseLink = false;
};

inline constexpr const char* kFileChangedWhileRead = "the file changed while it was read";

// Replaces bytes with every byte of the file at path, as one whole: when the file changes while
// it is read (its size or modification time before and after the read differ, or the bytes read
// are not its size) the read fails with kFileChangedWhileRead. A folder, a FIFO, a device or any
// other file that is not a regular file is refused without being read. On failure bytes is empty
// and the error names path and the system's reason (code ENOENT for a missing file). When given,
// stamp receives the file as it stood while it was read.
std::optional<FileError> ReadWholeFile(const std::string& path, std::string& bytes,
                                       const ReadOptions& options = {}, FileStamp* stamp = nullptr);

// Replaces bytes with the first bytes of the file at path, at most size of them (fewer for a
// shorter file), the file opened and refused as by ReadWholeFile.
std::optional<FileError> ReadFileStart(const std::string& path, std::size_t size,
                                       std::string& bytes);
