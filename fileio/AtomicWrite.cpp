#include "fileio/AtomicWrite.h"

#include "fileio/Descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

namespace {

FileError Failure(const std::string& path, int code, const char* step = "") {
    return FileError{path, code, std::strerror(code), step};
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file the path finally names: symbolic links followed, also a link to a file that does not
// exist yet, so the link stays and the file it names is written.
std::optional<FileError> ResolveTarget(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0)
            return errno == ENOENT ? std::nullopt : std::optional(Failure(path, errno));
        if (!S_ISLNK(st.st_mode)) return std::nullopt;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0) return Failure(path, errno);
        link.resize(static_cast<std::size_t>(n));
        target = link.starts_with('/') ? link : FolderOf(target) + link;
    }
    return Failure(path, ELOOP);
}

// Read-only for the user who writes, or for everyone: root passes the access check, but a file
// without any write permission is still read-only.
std::optional<FileError> RefuseReadOnly(const std::string& path, const std::string& target,
                                        const struct stat& st) {
    int code = 0;
    if ((st.st_mode & 0222) == 0)
        code = EACCES;
    else if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        code = errno;
    if (code == 0) return std::nullopt;
    FileError error = Failure(path, code);
    if (code == EACCES || code == EROFS) error.refusal = FileError::Refusal::ReadOnly;
    return error;
}

// The target is still the file that was read, and still there.
std::optional<FileError> RefuseChanged(const std::string& path, const std::string& target,
                                       const FileStamp& read) {
    struct stat now {};
    if (stat(target.c_str(), &now) == 0 && StampOf(now) == read) return std::nullopt;
    return FileError{path, 0, kFileChangedSinceRead, {}, FileError::Refusal::Changed};
}

int CreateTemp(const std::string& target, mode_t mode, int& fd, std::string& temp) {
    const std::string folder = FolderOf(target);
    const std::string base = target.substr(folder.size());
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = folder;
        name += '.';
        name += base;
        name += ".zorvane-";
        name += std::to_string(random() % 1000000000u);
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) {
            temp = std::move(name);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Makes the rename itself durable; a failure here leaves a complete file either way.
void SyncFolder(const std::string& target) {
    const std::string folder = FolderOf(target);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

} // namespace

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) close(fd_);
    if (!temp_.empty()) unlink(temp_.c_str());
}

std::optional<FileError> AtomicFileWriter::Open(const std::string& path,
                                                const WriteOptions& options) {
    path_ = path;
    options_ = options;
    if (auto error = ResolveTarget(path, target_)) return error;

    struct stat old {};
    const bool exists = stat(target_.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Failure(path, errno);
    if (exists && S_ISDIR(old.st_mode)) return Failure(path, EISDIR);
    if (exists && !S_ISREG(old.st_mode)) return FileError{path, 0, "not a regular file", {}};
    if (options.unchangedSince)
        if (auto error = RefuseChanged(path, target_, *options.unchangedSince)) return error;
    if (exists && options.refuseReadOnly)
        if (auto error = RefuseReadOnly(path, target_, old)) return error;

    // A new file gets 0666 less the umask, as any new file; a replacement starts private and
    // takes the old file's bits before any byte is written.
    if (const int code = CreateTemp(target_, exists ? 0600 : 0666, fd_, temp_))
        return Failure(path, code, "cannot create a temporary file");
    if (exists && fchmod(fd_, old.st_mode & 07777) != 0)
        return Failure(path, errno, "cannot set the permissions");
    // Keeping the owner needs privileges; without them the file belongs to the user who writes.
    if (exists && options.keepOwner && fchown(fd_, old.st_uid, old.st_gid) != 0 && errno != EPERM)
        return Failure(path, errno, "cannot set the owner");
    return std::nullopt;
}

std::optional<FileError> AtomicFileWriter::Write(std::string_view bytes) {
    if (const int code = WriteAll(fd_, bytes))
        return Failure(path_, code, "cannot write a temporary file");
    return std::nullopt;
}

std::optional<FileError> AtomicFileWriter::Commit() {
    if (fsync(fd_) != 0) return Failure(path_, errno, "cannot write a temporary file");
    // Taken from the complete file before the rename, which keeps its inode and times.
    struct stat done {};
    if (options_.written && fstat(fd_, &done) != 0)
        return Failure(path_, errno, "cannot write a temporary file");
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return Failure(path_, errno, "cannot write a temporary file");
    // Writing took time; another process may have changed or removed the file meanwhile.
    if (options_.unchangedSince)
        if (auto error = RefuseChanged(path_, target_, *options_.unchangedSince)) return error;
    if (rename(temp_.c_str(), target_.c_str()) != 0) return Failure(path_, errno, "cannot replace");
    temp_.clear();
    if (options_.written) *options_.written = StampOf(done);
    SyncFolder(target_);
    return std::nullopt;
}

std::optional<FileError> WriteFileAtomically(const std::string& path,
                                             std::span<const std::string_view> pieces,
                                             const WriteOptions& options) {
    AtomicFileWriter writer;
    if (auto error = writer.Open(path, options)) return error;
    for (const std::string_view piece : pieces)
        if (auto error = writer.Write(piece)) return error;
    return writer.Commit();
}

std::optional<FileError> WriteFileAtomically(const std::string& path, std::string_view bytes,
                                             const WriteOptions& options) {
    const std::string_view pieces[] = {bytes};
    return WriteFileAtomically(path, pieces, options);
}
