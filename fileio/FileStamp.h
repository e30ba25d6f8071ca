// Which file a path named and how it stood, as the file system tells it.
#pragma once

#include "fileio/NativeHandle.h"

#include <cstdint>
#include <optional>
#include <string>

struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

#ifndef _WIN32
struct stat;
FileStamp StampOf(const struct stat& st);
#endif

// The stamp of the file open at handle (on Windows: volume serial number, file index, size and
// last write time). 0, else the errno of the failure.
int StampOfOpen(NativeHandle handle, FileStamp& stamp);

// How the file at path stands now (a symbolic link followed): its stamp, nothing when it is gone,
// or no answer (std::nullopt in the outer optional) when the system cannot tell, as when its
// folder may not be searched.
std::optional<std::optional<FileStamp>> FileOnDisk(const std::string& path);

// Whether the file at path (a symbolic link followed) still is the file stamp describes, as it
// stood then: the check before a file is replaced that it is the one that was read.
inline bool StandsAsStamped(const std::string& path, const FileStamp& stamp) {
    const auto now = FileOnDisk(path);
    return now && *now == stamp;
}
