// Whole-file reads and atomic whole-file writes with the system's reason on failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct FileBytes {
    enum class Status { Read, Missing, Failed };
    Status status = Status::Missing;
    std::string bytes;
    std::string reason; // strerror text when Failed
};

FileBytes ReadWholeFile(const std::string& path);

// Writes bytes to a new file in the folder of path and renames it over path, so the old file is
// either kept whole or replaced whole. An existing file keeps its permission bits; a symbolic
// link is followed and the file it names is replaced. Returns "PATH: reason" on failure.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes);
