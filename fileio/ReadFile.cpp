#include "fileio/ReadFile.h"

#include "fileio/Descriptor.h"
#include "fileio/OpenRegular.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Creates the missing file empty; another process creating it first is no failure.
std::optional<FileError> CreateEmpty(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return errno == EEXIST ? std::nullopt : std::optional(SystemFailure(path, errno));
    close(fd);
    return std::nullopt;
}

std::optional<FileError> CheckOpen(const std::string& path, int fd, FileStamp& stamp) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return SystemFailure(path, errno);
    if (S_ISDIR(st.st_mode)) return SystemFailure(path, EISDIR);
    if (!S_ISREG(st.st_mode)) return FileError{path, 0, "not a regular file", {}};
    // O_NONBLOCK is the only status flag the open sets, so clearing them all needs no F_GETFL.
    if (fcntl(fd, F_SETFL, 0) != 0) return SystemFailure(path, errno);
    stamp = StampOf(st);
    return std::nullopt;
}

} // namespace

std::optional<FileError> OpenRegularFile(const std::string& path, const ReadOptions& options,
                                         NativeHandle& fd, FileStamp& stamp) {
    // O_NONBLOCK so that a FIFO named by mistake does not hang the open; cleared before reading.
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (options.refuseLink ? O_NOFOLLOW : 0);
    fd = open(path.c_str(), flags);
    if (fd < 0 && errno == ENOENT && options.createMissing) {
        if (auto error = CreateEmpty(path)) return error;
        fd = open(path.c_str(), flags);
    }
    if (fd < 0) return SystemFailure(path, errno);
    auto error = CheckOpen(path, fd, stamp);
    if (error) {
        close(fd);
        fd = -1;
    }
    return error;
}
