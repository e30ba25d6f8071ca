#include "fileio/Descriptor.h"

#include <poll.h>
#ifdef __linux__
#include <sched.h>
#endif
#if defined(__SANITIZE_THREAD__)
#define ZORVANE_THREAD_SANITIZER
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZORVANE_THREAD_SANITIZER
#endif
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

NativeHandle StandardInputHandle() {
    return STDIN_FILENO;
}

NativeHandle StandardOutputHandle() {
    return STDOUT_FILENO;
}

NativeHandle StandardErrorHandle() {
    return STDERR_FILENO;
}

void UseBinaryStandardStreams() {}

bool UseOwnDescriptorTable() {
#if defined(__linux__) && !defined(ZORVANE_THREAD_SANITIZER)
    // A failure (a sandbox that refuses unshare) leaves the shared table, which works the same.
    // The thread sanitizer keeps one table for the process and would take descriptors of the
    // same number in two tables for one shared between threads.
    return unshare(CLONE_FILES) == 0;
#else
    return false;
#endif
}

void CloseNative(int fd) {
    close(fd);
}

int ReadToEnd(int fd, std::string& bytes, std::size_t expected) {
    if (expected == 0) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
            expected = static_cast<std::size_t>(st.st_size);
    }
    std::size_t used = bytes.size();
    // One byte more than the expected size, so that a file of that size needs no second buffer
    // and its end is seen by the next read.
    std::size_t capacity = used + (expected > 0 ? expected + 1 : 65536);
    for (;;) {
        if (bytes.size() < capacity) bytes.resize(capacity);
        const ssize_t n = read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            bytes.resize(used);
            return error;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (used == bytes.size()) capacity = bytes.size() + std::max<std::size_t>(used / 2, 65536);
    }
    bytes.resize(used);
    return 0;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

long long ReadSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = read(fd, buffer, size);
        if (n >= 0) return n;
        if (errno != EINTR) return -errno;
    }
}

Readiness WaitReadable(int fd, int timeoutMs) {
    pollfd wait{fd, POLLIN, 0};
    const int ready = poll(&wait, 1, timeoutMs);
    if (ready > 0) return Readiness::Ready;
    if (ready == 0) return Readiness::TimedOut;
    return errno == EINTR ? Readiness::TimedOut : Readiness::Failed;
}

int WriteMessage(std::string_view utf8) {
    return WriteAll(STDERR_FILENO, utf8);
}
