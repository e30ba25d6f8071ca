#include "cli/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// Appends everything up to end of file; reads straight into the string's storage.
std::optional<std::string> ReadToEnd(int fd, std::string& bytes, std::size_t expected) {
    std::size_t used = bytes.size();
    // One byte more than the expected size, so that a file of that size needs no second buffer.
    std::size_t capacity = used + (expected > 0 ? expected + 1 : 65536);
    for (;;) {
        if (bytes.size() < capacity) bytes.resize(capacity);
        const ssize_t n = read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            bytes.resize(used);
            return ErrnoText();
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (used == bytes.size()) capacity = bytes.size() + std::max<std::size_t>(used / 2, 65536);
    }
    bytes.resize(used);
    return std::nullopt;
}

} // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::string& bytes) {
    // O_NONBLOCK so that a FIFO given by mistake does not hang the open; cleared below.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return ErrnoText();
    struct stat st {};
    std::optional<std::string> error;
    if (fstat(fd, &st) != 0)
        error = ErrnoText();
    else if (S_ISDIR(st.st_mode))
        error = std::strerror(EISDIR);
    else if (!S_ISREG(st.st_mode))
        error = "not a regular file";
    else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = ErrnoText();
    else
        error = ReadToEnd(fd, bytes, static_cast<std::size_t>(st.st_size));
    close(fd);
    return error;
}

std::optional<std::string> ReadDescriptor(int fd, std::string& bytes) {
    struct stat st {};
    std::size_t expected = 0;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        expected = static_cast<std::size_t>(st.st_size);
    return ReadToEnd(fd, bytes, expected);
}

std::optional<std::string> WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return ErrnoText();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}
