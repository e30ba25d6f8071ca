#include "fileio/PathChanges.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int MakeFolder(const std::string& path) {
    // The usual permissions of a new folder: all that the umask leaves.
    return mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

int RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0 ? 0 : errno;
}

int ChangeCurrentFolder(const std::string& path) {
    return chdir(path.c_str()) == 0 ? 0 : errno;
}
