/*
 * Tells what a path or a folder's entries are from Win32 attributes, reparse tags and find calls.
 * StatPath reads the attributes first, then looks up the tag if links are not to be followed, and
 * last opens the path to stamp it. ListFolder takes attributes and tag from the listing itself,
 * without opening the entries. Both let IsLinkTag decide what counts as a link.
 */
#include "fileio/PathInfo.h"
#include "fileio/Win32Text.h"

#include <windows.h>

#include <cerrno>
#include <memory>

namespace {

struct Closer {
    void operator()(void* handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, Closer>;

// Reparse points that are links: symbolic links, junctions, WSL's links, and those Wine shows for
// a Unix symbolic link to a folder (tag 0). Others, such as a cloud or deduplicated file, are
// read through as the file they stand for.
bool IsLinkTag(DWORD tag) {
    constexpr DWORD kWslSymlink = 0xA000001D;
    // Callers check FILE_ATTRIBUTE_REPARSE_POINT first: without it dwReserved0 is no tag, and a 0
    // there would make a plain file a link.
    return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT ||
           tag == kWslSymlink || tag == 0;
}

} // namespace

int StatPath(const std::string& path, bool followLinks, PathInfo& info) {
    const std::wstring wide = WideOf(path);
    WIN32_FIND_DATAW found{};
    bool link = false;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ErrnoOfWin32(GetLastError());
    if (!followLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // The attributes tell that there is a reparse point but not its tag, which the find data
        // carries in dwReserved0. If the find fails, link stays false and the open below follows
        // the path.
        const HANDLE find = FindFirstFileW(wide.c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            FindClose(find);
            link = IsLinkTag(found.dwReserved0);
        }
    }
    // No access asked: only the file's facts, which a file locked by another program still gives.
    Handle file(CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | (link ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
                            nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        // unique_ptr skips only null, so the invalid handle must be let go or Closer would close
        // it. No system call comes between, so the last error is still that of CreateFileW.
        file.release();
        return ErrnoOfWin32(GetLastError());
    }
    if (const int code = StampOfOpen(file.get(), info.stamp)) return code;
    const bool disk = GetFileType(file.get()) == FILE_TYPE_DISK;
    // Link comes first because a junction or a link to a folder carries the directory attribute
    // too.
    info.kind = link                                            ? PathKind::Link
                : (attributes & FILE_ATTRIBUTE_DIRECTORY)       ? PathKind::Folder
                : (attributes & FILE_ATTRIBUTE_DEVICE) || !disk ? PathKind::Other
                                                                : PathKind::Regular;
    return 0;
}

int ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
    std::string pattern = folder;
    // "a" becomes "a\*", but "C:" becomes "C:*", the drive's current folder, where "C:\*" would
    // list its root. An empty folder gives "*", the current folder.
    if (!pattern.empty() && !IsPathSeparator(pattern.back()) && pattern.back() != ':')
        pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found{};
    const HANDLE find = FindFirstFileExW(WideOf(pattern).c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Nothing matched, not even ".", as in the root of an empty drive: an empty listing, not a
        // failure.
        return error == ERROR_FILE_NOT_FOUND ? 0 : ErrnoOfWin32(error);
    }
    int code = 0;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const DWORD a = found.dwFileAttributes;
        const PathKind kind = (a & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkTag(found.dwReserved0)
                                  ? PathKind::Link
                              : (a & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder
                              : (a & FILE_ATTRIBUTE_DEVICE)    ? PathKind::Other
                                                               : PathKind::Regular;
        entries.push_back({Utf8OfWide(name), kind});
    } while (FindNextFileW(find, &found));
    // FindNextFileW returns false at the end as well as on failure. The error is read before
    // FindClose, which could replace it.
    if (GetLastError() != ERROR_NO_MORE_FILES) code = ErrnoOfWin32(GetLastError());
    FindClose(find);
    return code;
}
