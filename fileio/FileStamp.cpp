/*
 * Fills a FileStamp from fstat or stat, so that an open file and a path can be compared field by
 * field.
 */
#include "fileio/FileStamp.h"

#include <sys/stat.h>

#include <cerrno>

FileStamp StampOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

int StampOfOpen(int fd, FileStamp& stamp) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return errno;
    stamp = StampOf(st);
    return 0;
}

std::optional<std::optional<FileStamp>> FileOnDisk(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return std::optional(StampOf(st));
    // A missing file is an answer, an empty inner optional; other errors, such as EACCES, empty
    // the outer one.
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<FileStamp>();
    return std::nullopt;
}
