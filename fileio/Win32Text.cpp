/*
 * Converts text between UTF-8 and the system's UTF-16 and turns Win32 error codes into errno
 * values and messages. Both conversions call the system twice, first for the size and then for the
 * text. Win32Failure joins the path, the errno, the message and the step into one FileError.
 */
#include "fileio/Win32Text.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

std::wstring WideOf(std::string_view utf8) {
    // The system call treats a length of zero as an error, so empty text never reaches it.
    if (utf8.empty()) return std::wstring();
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    // The size counts UTF-16 units, not characters: one past U+FFFF takes two. No final NUL is
    // counted, because the input's length is passed explicitly.
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string Utf8OfWide(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    // The last two arguments have to be null for CP_UTF8.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

// Several codes share one errno, so a caller that needs the finer difference, such as a file in
// use against one without permission, has to look at the Win32 code, as ReasonOfWin32 does.
int ErrnoOfWin32(unsigned long error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    case ERROR_INVALID_HANDLE: return EBADF;
    default: return EIO;
    }
}

std::string ReasonOfWin32(unsigned long error) {
    // A file another program holds open without sharing it: "Permission denied" would send the
    // user looking at the file's permissions.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return "the file is in use by another program";
    if (error == ERROR_USER_MAPPED_FILE) return "the file is mapped by another program";
    return std::strerror(ErrnoOfWin32(error));
}

// Takes the code as an argument, so the caller must fetch it before another system call replaces
// it.
FileError Win32Failure(const std::string& path, unsigned long error, const char* step) {
    return FileError{path, ErrnoOfWin32(error), ReasonOfWin32(error), step};
}
