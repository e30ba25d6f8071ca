/*
 * Opens a regular file for reading with Win32 calls. OpenRegularFile first judges the path by its
 * attributes, creating a missing file through CreateEmpty if asked, then opens it, checks that the
 * handle is a disk file and stamps it. fd is set only once all of that has passed, and the steps
 * that fail after the open close the handle themselves, so a caller has a handle to close only on
 * success.
 */
#include "fileio/ReadFile.h"

#include "fileio/Descriptor.h"
#include "fileio/OpenRegular.h"
#include "fileio/Win32Text.h"

#include <windows.h>

#include <cerrno>

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Creates the missing file empty; another process creating it first is no failure.
std::optional<FileError> CreateEmpty(const std::string& path) {
    const HANDLE file = CreateFileW(WideOf(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // CREATE_NEW reports a file that already exists as an error; the caller then reads its
        // attributes afresh.
        return error == ERROR_FILE_EXISTS ? std::nullopt : std::optional(Win32Failure(path, error));
    }
    CloseHandle(file);
    return std::nullopt;
}

} // namespace

std::optional<FileError> OpenRegularFile(const std::string& path, const ReadOptions& options,
                                         NativeHandle& fd, FileStamp& stamp) {
    fd = kNoHandle;
    const std::wstring wide = WideOf(path);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && options.createMissing &&
        ErrnoOfWin32(GetLastError()) == ENOENT) {
        if (auto error = CreateEmpty(path)) return error;
        attributes = GetFileAttributesW(wide.c_str());
    }
    if (attributes == INVALID_FILE_ATTRIBUTES) return Win32Failure(path, GetLastError());
    // Tested before the folder attribute, so a link to a folder gives ELOOP, not EISDIR.
    if (options.refuseLink && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return SystemFailure(path, ELOOP);
    // Without FILE_FLAG_BACKUP_SEMANTICS the open below would refuse a folder with a less telling
    // access error.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return SystemFailure(path, EISDIR);
    // Shared for every use, so that a file another program has open is still read; a change it
    // makes meanwhile is caught by the stamp.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Win32Failure(path, GetLastError());
    // A device name such as NUL can pass the attribute tests, so the opened handle is asked as
    // well.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return FileError{path, 0, "not a regular file", {}};
    }
    if (const int code = StampOfOpen(file, stamp)) {
        CloseHandle(file);
        return SystemFailure(path, code);
    }
    fd = file;
    return std::nullopt;
}
