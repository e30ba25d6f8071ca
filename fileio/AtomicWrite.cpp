#include "fileio/AtomicWrite.h"

#include "fileio/AtomicWriteSteps.h"
#include "fileio/Descriptor.h"
#include "fileio/PathInfo.h"
#include "fileio/TemporaryRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

namespace {

// The file the path finally names: symbolic links followed, also a link to a file that does not
// exist yet, so the link stays and the file it names is written.
std::optional<FileError> ResolveTarget(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0)
            return errno == ENOENT ? std::nullopt : std::optional(StepFailure(path, errno));
        if (!S_ISLNK(st.st_mode)) return std::nullopt;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0) return StepFailure(path, errno);
        link.resize(static_cast<std::size_t>(n));
        target = link.starts_with('/') ? link : FolderOf(target) + link;
    }
    return StepFailure(path, ELOOP);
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
    FileError error = StepFailure(path, code);
    if (code == EACCES || code == EROFS) error.refusal = FileError::Refusal::ReadOnly;
    return error;
}

int CreateTemp(const std::string& target, mode_t mode, int& fd, std::string& temp) {
    const std::string folder = FolderOf(target);
    const std::string base = target.substr(folder.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(folder, base);
        // Readable too: a file with several links is later copied from it.
        fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) {
            temp = std::move(name);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Copies size bytes of from into into, both from their start; 0 or the errno of the failure.
int CopyFrom(int from, int into, off_t size) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(1u << 20);
    for (off_t done = 0; done < size;) {
        const ssize_t got = pread(from, buffer.get(), 1u << 20, done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return EIO; // the temporary file is shorter than it was
        for (ssize_t put = 0; put < got;) {
            const ssize_t n =
                pwrite(into, buffer.get() + put, static_cast<std::size_t>(got - put), done + put);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return errno;
            put += n;
        }
        done += got;
    }
    return 0;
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

std::optional<FileError> AtomicFileWriter::Open(const std::string& path,
                                                const WriteOptions& options) {
    path_ = path;
    options_ = options;
    if (auto error = ResolveTarget(path, target_)) return error;

    struct stat old {};
    const bool exists = stat(target_.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return StepFailure(path, errno);
    if (exists && S_ISDIR(old.st_mode)) return StepFailure(path, EISDIR);
    if (exists && !S_ISREG(old.st_mode)) return FileError{path, 0, "not a regular file", {}};
    if (options.unchangedSince)
        if (auto error = RefuseChanged(path, target_, *options.unchangedSince)) return error;
    if (exists && options.refuseReadOnly)
        if (auto error = RefuseReadOnly(path, target_, old)) return error;

    // A new file gets 0666 less the umask, as any new file; a replacement starts private and
    // takes the old file's bits before any byte is written.
    RemoveStaleTemporaries(FolderOf(target_));
    int code = 0;
    {
        // A signal between the file's creation and its registration would leave it behind.
        const SignalsHeld held;
        code = CreateTemp(target_, exists ? 0600 : 0666, fd_, temp_);
        if (code == 0) removal_ = SignalRemoval(temp_);
    }
    if (code != 0) return StepFailure(path, code, "cannot create a temporary file");
    if (exists && fchmod(fd_, old.st_mode & 07777) != 0)
        return StepFailure(path, errno, "cannot set the permissions");
    // Keeping the owner needs privileges; without them the file belongs to the user who writes.
    if (exists && options.keepOwner && fchown(fd_, old.st_uid, old.st_gid) != 0 && errno != EPERM)
        return StepFailure(path, errno, "cannot set the owner");
    return std::nullopt;
}

std::optional<FileError> AtomicFileWriter::Commit() {
    if (fsync(fd_) != 0) return StepFailure(path_, errno, "cannot write a temporary file");
    struct stat now {};
    if (options_.keepLinks && stat(target_.c_str(), &now) == 0 && now.st_nlink > 1)
        return WriteThrough();
    // Taken from the complete file before the rename, which keeps its inode and times.
    struct stat done {};
    if (options_.written && fstat(fd_, &done) != 0)
        return StepFailure(path_, errno, "cannot write a temporary file");
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return StepFailure(path_, errno, "cannot write a temporary file");
    // Writing took time; another process may have changed or removed the file meanwhile.
    if (options_.unchangedSince)
        if (auto error = RefuseChanged(path_, target_, *options_.unchangedSince)) return error;
    if (rename(temp_.c_str(), target_.c_str()) != 0)
        return StepFailure(path_, errno, "cannot replace");
    temp_.clear();
    removal_.Release();
    if (options_.written) *options_.written = StampOf(done);
    SyncFolder(target_);
    return std::nullopt;
}

std::optional<FileError> AtomicFileWriter::WriteThrough() {
    constexpr const char* kStep = "cannot write into the file";
    // Not blocking: a FIFO put in the file's place is refused below, never waited on.
    struct Closed {
        int fd;
        ~Closed() {
            if (fd >= 0) close(fd);
        }
    } file{open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    const int into = file.fd;
    if (into < 0) return StepFailure(path_, errno, kStep);
    struct stat st {};
    if (fstat(into, &st) != 0) return StepFailure(path_, errno, kStep);
    if (!S_ISREG(st.st_mode) ||
        (options_.unchangedSince && StampOf(st) != *options_.unchangedSince))
        return ChangedSinceRead(path_);
    struct stat temp {};
    if (fstat(fd_, &temp) != 0) return StepFailure(path_, errno, kStep);
    // The room first, so that a full disk is found before the file is touched.
    if (fallocate(into, FALLOC_FL_KEEP_SIZE, 0, temp.st_size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT))
        return StepFailure(path_, errno, kStep);

    int code = 0;
    {
        // A signal now would leave the file half old, half new: it waits for the end.
        const SignalsHeld held;
        code = CopyFrom(fd_, into, temp.st_size);
        if (code == 0 && ftruncate(into, temp.st_size) != 0) code = errno;
        if (code == 0 && fsync(into) != 0) code = errno;
        // The file itself is what a later unchangedSince compares with, not the temporary.
        struct stat written {};
        if (code == 0 && options_.written && fstat(into, &written) == 0)
            *options_.written = StampOf(written);
        // The temporary holds the only whole copy of the new content now; no signal takes it.
        if (code != 0) removal_.Release();
    }
    if (code != 0) return KeepTemporary(code);
    close(fd_);
    fd_ = -1;
    unlink(temp_.c_str());
    temp_.clear();
    removal_.Release();
    return std::nullopt;
}

FileError AtomicFileWriter::KeepTemporary(int code) {
    close(fd_);
    fd_ = -1;
    removal_.Release();
    std::string kept = KeptName(temp_);
    if (rename(temp_.c_str(), kept.c_str()) != 0) kept = temp_;
    temp_.clear();
    FileError error = StepFailure(path_, code, "cannot write into the file");
    error.keptIn = std::move(kept);
    return error;
}
