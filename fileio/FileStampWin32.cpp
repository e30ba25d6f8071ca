/*
 * Builds the stamp from Win32 file information: StampOfOpen asks the open handle, while FileOnDisk
 * takes the stamp StatPath leaves in its PathInfo and sorts the error codes into gone or unknown.
 */
#include "fileio/FileStamp.h"
#include "fileio/PathInfo.h"
#include "fileio/Win32Text.h"

#include <windows.h>

#include <cerrno>

namespace {

// FILETIME counts 100 ns steps from 1601; the stamp counts from 1970 as on POSIX.
constexpr std::int64_t kEpochSteps = 116444736000000000LL;

} // namespace

int StampOfOpen(NativeHandle handle, FileStamp& stamp) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return ErrnoOfWin32(GetLastError());
    // The high half is widened to 64 bits before the shift, which would not fit in a DWORD.
    const std::int64_t steps =
        static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                  info.ftLastWriteTime.dwLowDateTime) -
        kEpochSteps;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    stamp.size =
        static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    // Ten million steps make a second: 15000000 steps give 1 second and 500000000 nanoseconds.
    stamp.modifiedSeconds = steps / 10000000;
    stamp.modifiedNanoseconds = steps % 10000000 * 100;
    return 0;
}

std::optional<std::optional<FileStamp>> FileOnDisk(const std::string& path) {
    PathInfo info;
    const int code = StatPath(path, true, info);
    if (code == 0) return std::optional(info.stamp);
    if (code == ENOENT || code == ENOTDIR) return std::optional<FileStamp>();
    return std::nullopt;
}
