/*
 * Replaces the content of an existing file by way of a temporary file beside it, which takes the
 * pieces, the mode and the owner before it is renamed into place. The first failure is kept in one
 * variable that makes the later steps skip, while the descriptor is still closed and the temporary
 * file removed. A path that does not resolve is refused before anything is created.
 */
#include "cli/AtomicWrite.h"

#include "cli/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::string Reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The real file behind the path, so that a symbolic link stays a link.
std::optional<std::string> ResolvePath(const std::string& path, std::string& resolved) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), std::free);
    if (!real) return std::string(std::strerror(errno));
    resolved = real.get();
    return std::nullopt;
}

} // namespace

std::optional<std::string> ReplaceFileAtomically(const std::string& path,
                                                 std::span<const std::string_view> pieces) {
    std::string target;
    if (auto error = ResolvePath(path, target)) return error;
    struct stat st {};
    if (stat(target.c_str(), &st) != 0) return std::string(std::strerror(errno));

    const auto slash = target.rfind('/');
    // Rename works only within one file system, hence the same folder: /src/a.bas gives the
    // template /src/.a.bas.zorvane-XXXXXX, whose X's mkostemp overwrites in place.
    std::string temp =
        target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".zorvane-XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Reason("cannot create a temporary file");

    std::optional<std::string> error;
    for (const auto piece : pieces) {
        if (auto writeError = WriteAll(fd, piece)) {
            error = "cannot write a temporary file: " + *writeError;
            break;
        }
    }
    if (!error && fchmod(fd, st.st_mode & 07777) != 0) error = Reason("cannot set the permissions");
    // Keeping the owner needs privileges; without them the file belongs to the user who formats it.
    if (!error && fchown(fd, st.st_uid, st.st_gid) != 0 && errno != EPERM)
        error = Reason("cannot set the owner");
    // Synced ahead of the rename, or a crash could leave the name on content that had not reached
    // the disk.
    if (!error && fsync(fd) != 0) error = Reason("cannot write a temporary file");
    if (close(fd) != 0 && !error) error = Reason("cannot write a temporary file");
    if (!error && rename(temp.c_str(), target.c_str()) != 0) error = Reason("cannot replace");
    if (error) unlink(temp.c_str());
    return error;
}
