#include "fileio/ReadFile.h"

#include "fileio/Descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

FileError Failure(const std::string& path, int code) {
    return FileError{path, code, std::strerror(code), {}};
}

// Creates the missing file empty; another process creating it first is no failure.
std::optional<FileError> CreateEmpty(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return errno == EEXIST ? std::nullopt : std::optional(Failure(path, errno));
    close(fd);
    return std::nullopt;
}

std::optional<FileError> ReadOpen(const std::string& path, int fd, std::string& bytes,
                                  FileStamp& stamp) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return Failure(path, errno);
    if (S_ISDIR(st.st_mode)) return Failure(path, EISDIR);
    if (!S_ISREG(st.st_mode)) return FileError{path, 0, "not a regular file", {}};
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return Failure(path, errno);
    if (const int code = ReadToEnd(fd, bytes, static_cast<std::size_t>(st.st_size)))
        return Failure(path, code);
    // Another process that truncates, extends or rewrites the file meanwhile leaves bytes that
    // are neither the old file nor the new one.
    struct stat after {};
    if (fstat(fd, &after) != 0) return Failure(path, errno);
    stamp = StampOf(st);
    if (StampOf(after) != stamp || bytes.size() != static_cast<std::size_t>(st.st_size))
        return FileError{path, 0, kFileChangedWhileRead, {}};
    return std::nullopt;
}

} // namespace

std::optional<FileError> ReadWholeFile(const std::string& path, std::string& bytes,
                                       const ReadOptions& options, FileStamp* stamp) {
    bytes.clear();
    // O_NONBLOCK so that a FIFO named by mistake does not hang the open; cleared before reading.
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (options.refuseLink ? O_NOFOLLOW : 0);
    int fd = open(path.c_str(), flags);
    if (fd < 0 && errno == ENOENT && options.createMissing) {
        if (auto error = CreateEmpty(path)) return error;
        fd = open(path.c_str(), flags);
    }
    if (fd < 0) return Failure(path, errno);
    FileStamp read;
    std::optional<FileError> error = ReadOpen(path, fd, bytes, read);
    close(fd);
    if (error) {
        bytes = std::string();
    } else if (stamp) {
        *stamp = read;
    }
    return error;
}
