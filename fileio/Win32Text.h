// The Windows side of the file layer: UTF-8 paths and texts to and from the wide characters of
// the system's calls, and the system's error codes as errno values and messages.
#pragma once

#include "fileio/FileError.h"

#include <string>
#include <string_view>

std::wstring WideOf(std::string_view utf8);
std::string Utf8OfWide(std::wstring_view wide);

// The errno closest to a GetLastError code (EIO when none is).
int ErrnoOfWin32(unsigned long error);
// The reason users read for a GetLastError code, in the words the POSIX build uses.
std::string ReasonOfWin32(unsigned long error);
FileError Win32Failure(const std::string& path, unsigned long error, const char* step = "");
