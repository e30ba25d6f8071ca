// Changes to the file system that name a path, each 0 or the errno of the failure.
#pragma once

#include <string>

// Makes the folder, one level: its parent must exist. An existing folder gives EEXIST.
int MakeFolder(const std::string& path);
// Removes the file (not a folder).
int RemoveFile(const std::string& path);
// Makes the folder the process's current folder, which relative paths start from.
int ChangeCurrentFolder(const std::string& path);
