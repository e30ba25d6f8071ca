// Reading a whole file as raw bytes.
#pragma once

#include "fileio/FileError.h"

#include <optional>
#include <string>

struct ReadOptions {
    // A missing file is created empty (in an existing folder) and reads as no bytes.
    bool createMissing = false;
};

// Replaces bytes with every byte of the file at path. A folder, a FIFO, a device or any other
// file that is not a regular file is refused without being read. On failure bytes is empty and
// the error names path and the system's reason (code ENOENT for a missing file).
std::optional<FileError> ReadWholeFile(const std::string& path, std::string& bytes,
                                       const ReadOptions& options = {});
