// Opening a file for a whole-file read, shared by the reading and the mapping of files.
#pragma once

#include "fileio/FileError.h"
#include "fileio/FileStamp.h"
#include "fileio/NativeHandle.h"
#include "fileio/ReadFile.h"

#include <optional>
#include <string>

FileError SystemFailure(const std::string& path, int code);

// Opens path for reading as ReadWholeFile does: a missing file created when asked, a link refused
// when asked, anything but a regular file refused, and never a hang on a FIFO. On success fd is
// the open descriptor (blocking) and stamp the file as it stood then.
std::optional<FileError> OpenRegularFile(const std::string& path, const ReadOptions& options,
                                         NativeHandle& fd, FileStamp& stamp);

// Reads the whole file open at fd, which stood as stamp when it was opened; fails with
// kFileChangedWhileRead when it changed meanwhile.
std::optional<FileError> ReadOpenFile(const std::string& path, NativeHandle fd,
                                      const FileStamp& stamp, std::string& bytes);
