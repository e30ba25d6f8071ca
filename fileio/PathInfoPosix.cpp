/*
 * Tells what a path is from stat or lstat, and what a folder holds from readdir. Failures come
 * back as errno values.
 */
#include "fileio/PathInfo.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

int StatPath(const std::string& path, bool followLinks, PathInfo& info) {
    struct stat st {};
    if ((followLinks ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0) return errno;
    info.kind = S_ISREG(st.st_mode)   ? PathKind::Regular
                : S_ISDIR(st.st_mode) ? PathKind::Folder
                : S_ISLNK(st.st_mode) ? PathKind::Link
                                      : PathKind::Other;
    info.stamp = StampOf(st);
    return 0;
}

int ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return errno;
    // readdir returns null both at the end and on failure; only errno tells them apart, so it
    // starts at 0.
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const PathKind kind = entry->d_type == DT_REG   ? PathKind::Regular
                              : entry->d_type == DT_DIR ? PathKind::Folder
                              : entry->d_type == DT_LNK ? PathKind::Link
                                                        : PathKind::Other;
        entries.push_back({std::string(name), kind});
    }
    // The value is taken before dir's destructor runs closedir, which could change errno.
    return errno;
}
