/*
 * Makes and removes paths through wide Win32 calls, with failures mapped to errno values by
 * Result.
 */
#include "fileio/PathChanges.h"

#include "fileio/Win32Text.h"

#include <windows.h>

namespace {

// The caller's temporary wide path outlives this call, so freeing it cannot disturb the last error
// read here.
int Result(BOOL done) {
    return done ? 0 : ErrnoOfWin32(GetLastError());
}

} // namespace

int MakeFolder(const std::string& path) {
    return Result(CreateDirectoryW(WideOf(path).c_str(), nullptr));
}

int RemoveFile(const std::string& path) {
    return Result(DeleteFileW(WideOf(path).c_str()));
}

int ChangeCurrentFolder(const std::string& path) {
    return Result(SetCurrentDirectoryW(WideOf(path).c_str()));
}
