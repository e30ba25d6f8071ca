/*
 * Reads files whole or from the start, on top of OpenRegularFile. ReadWholeFile gets a first stamp
 * from the open, has ReadOpenFile read the bytes and compare a second stamp, then closes the
 * handle. ReadFileStart makes no such comparison, so a change during its read goes unreported.
 */
#include "fileio/Descriptor.h"
#include "fileio/OpenRegular.h"
#include "fileio/ReadFile.h"

#include <cstring>

FileError SystemFailure(const std::string& path, int code) {
    return FileError{path, code, std::strerror(code), {}};
}

std::optional<FileError> ReadOpenFile(const std::string& path, NativeHandle fd,
                                      const FileStamp& stamp, std::string& bytes) {
    if (const int code = ReadToEnd(fd, bytes, static_cast<std::size_t>(stamp.size)))
        return SystemFailure(path, code);
    // Another process that truncates, extends or rewrites the file meanwhile leaves bytes that
    // are neither the old file nor the new one.
    FileStamp after;
    if (const int code = StampOfOpen(fd, after)) return SystemFailure(path, code);
    // The byte count is checked too: a 100-byte file cut to 60 during the read and then restored
    // would give 60 bytes even if both stamps agreed.
    if (after != stamp || bytes.size() != static_cast<std::size_t>(stamp.size))
        return FileError{path, 0, kFileChangedWhileRead, {}};
    return std::nullopt;
}

std::optional<FileError> ReadWholeFile(const std::string& path, std::string& bytes,
                                       const ReadOptions& options, FileStamp* stamp) {
    bytes.clear();
    NativeHandle fd = kNoHandle;
    FileStamp read;
    if (auto error = OpenRegularFile(path, options, fd, read)) return error;
    std::optional<FileError> error = ReadOpenFile(path, fd, read, bytes);
    CloseNative(fd);
    if (error) {
        // A failed read may have left part of the file in bytes.
        bytes = std::string();
    } else if (stamp) {
        *stamp = read;
    }
    return error;
}

std::optional<FileError> ReadFileStart(const std::string& path, std::size_t size,
                                       std::string& bytes) {
    bytes.assign(size, '\0');
    NativeHandle fd = kNoHandle;
    FileStamp stamp;
    std::optional<FileError> error = OpenRegularFile(path, {}, fd, stamp);
    std::size_t used = 0;
    // One read may give fewer bytes than asked, so this goes on until size is reached or 0 marks
    // the end. With size 10 and a 4-byte file, n is 4, then 0, and bytes is cut to 4.
    while (!error && used < size) {
        const long long n = ReadSome(fd, bytes.data() + used, size - used);
        if (n < 0) error = SystemFailure(path, static_cast<int>(-n));
        if (n <= 0) break;
        used += static_cast<std::size_t>(n);
    }
    // fd is still kNoHandle when the open failed.
    if (fd != kNoHandle) CloseNative(fd);
    bytes.resize(error ? 0 : used);
    return error;
}
