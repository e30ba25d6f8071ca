#include "fileio/MappedFile.h"

#include "fileio/Descriptor.h"
#include "fileio/OpenRegular.h"

#include <windows.h>

// Windows keeps a file that a process has mapped from being truncated, so the mapping's torn
// pages of POSIX cannot happen; the bytes are read into memory of the process's own instead, and
// checked against the file's stamp once read.

MappedFile::~MappedFile() {
    Release();
}

void MappedFile::Release() {
    data_ = nullptr;
    size_ = 0;
    copy_ = std::string();
}

std::optional<FileError> MappedFile::Verify() const {
    return std::nullopt; // read whole, and checked then
}

std::optional<FileError> MapWholeFile(const std::string& path, MappedFile& file,
                                      const ReadOptions& options) {
    file.Release();
    file.path_ = path;
    NativeHandle fd = kNoHandle;
    if (auto error = OpenRegularFile(path, options, fd, file.stamp_)) return error;
    auto error = ReadOpenFile(path, fd, file.stamp_, file.copy_);
    CloseHandle(fd);
    if (error) {
        file.copy_ = std::string();
        return error;
    }
    file.data_ = file.copy_.data();
    file.size_ = file.copy_.size();
    return std::nullopt;
}

int ReadStreamToEnd(NativeHandle fd, MappedFile& file) {
    file.Release();
    if (const int code = ReadToEnd(fd, file.copy_)) {
        file.Release();
        return code;
    }
    file.data_ = file.copy_.data();
    file.size_ = file.copy_.size();
    return 0;
}
