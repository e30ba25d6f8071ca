// The parts of an atomic write that are the same on every system. Only the file layer uses it.
#pragma once

#include "fileio/FileError.h"
#include "fileio/FileStamp.h"

#include <optional>
#include <string>

// The failure of a write to path for the errno code, at step ("" for a target refused before
// anything was written).
FileError StepFailure(const std::string& path, int code, const char* step = "");

// The refusal of a target that is no longer the file that was read (WriteOptions::unchangedSince).
FileError ChangedSinceRead(const std::string& path);

// Nothing while target, the file path finally names, still is the file that was read; otherwise,
// also when it is gone, ChangedSinceRead(path).
std::optional<FileError> RefuseChanged(const std::string& path, const std::string& target,
                                       const FileStamp& read);
