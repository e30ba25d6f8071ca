/*
 * Reads a whole file into memory and replaces a file in one step, turning errno values into text.
 * A write follows a fixed order: resolve a symbolic link, check that an existing target is
 * writable, fill a temporary file beside it, carry over the permission bits, flush, close, rename.
 * Until the rename the target is untouched, and an early return leaves the temporary file to
 * TempFile's destructor.
 */
#include "settings/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

std::optional<std::string> Failure(const std::string& path, int error) {
    return path + ": " + Reason(error);
}

// Closes the descriptor and removes the temporary file unless the rename took it over.
struct TempFile {
    int fd = -1;
    std::string path;
    bool renamed = false;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!path.empty() && !renamed) ::unlink(path.c_str());
    }
};

// Renaming over a symbolic link would replace the link itself, so it is resolved first; if that
// fails, the path is used as given.
std::string TargetOf(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    const auto real = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : real.string();
}

// open() applies the umask, so a new settings file gets the usual permissions of a new file.
bool CreateTemp(const std::string& target, TempFile& temp, int& error) {
    const std::filesystem::path t(target);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Built by appending: GCC 12 warns falsely about "." + std::string.
        std::string name(1, '.');
        name += t.filename().string();
        name += '.';
        name += std::to_string(random());
        name += ".tmp";
        const std::string candidate = (t.parent_path() / name).string();
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.fd = fd;
            temp.path = candidate;
            return true;
        }
        // Only a name already taken is worth another random try; other errors end the loop at
        // once.
        if (errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    error = EEXIST;
    return false;
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        // write() may take fewer bytes than asked: with 10 left and 4 written, the next round
        // sends the remaining 6.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

FileBytes ReadWholeFile(const std::string& path) {
    FileBytes result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as Missing, other open errors as Failed; reason is filled in either
        // way.
        result.status = errno == ENOENT ? FileBytes::Status::Missing : FileBytes::Status::Failed;
        result.reason = Reason(errno);
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = FileBytes::Status::Failed;
            result.reason = Reason(errno);
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        result.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    result.status = FileBytes::Status::Read;
    return result;
}

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string target = TargetOf(path);

    // rename() would replace a file the user has made read-only; refuse as a direct write would.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return Failure(path, errno);

    TempFile temp;
    int error = 0;
    if (!CreateTemp(target, temp, error)) return Failure(path, error);
    if (!WriteAll(temp.fd, bytes, error)) return Failure(path, error);
    // st_mode also holds the file type, which the mask strips: 0100640 gives 0640.
    if (exists && ::fchmod(temp.fd, old.st_mode & 07777) != 0) return Failure(path, errno);
    // The data has to reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (::fsync(temp.fd) != 0) return Failure(path, errno);
    const int fd = temp.fd;
    // Cleared before the close, so that the destructor does not close the same descriptor again
    // when close() reports an error.
    temp.fd = -1;
    if (::close(fd) != 0) return Failure(path, errno);
    if (::rename(temp.path.c_str(), target.c_str()) != 0) return Failure(path, errno);
    temp.renamed = true;

    // Make the rename itself durable; a failure here leaves a complete file either way.
    const std::string folder = std::filesystem::path(target).parent_path().string();
    // A bare file name has an empty parent path, which stands for the current directory.
    const int dirFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}
