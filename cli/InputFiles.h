// Turns the PATH arguments into the ordered list of inputs to format.
#pragma once

#include <string>
#include <vector>

struct InputItem {
    enum class Kind { StandardInput, File, Error };
    Kind kind = Kind::File;
    std::string path;  // as the user will see it in messages and diff headers
    std::string error; // Kind::Error only: why the path cannot be formatted
};

// "-" is standard input, a directory stands for every matching regular file below it (sorted by
// name, symbolic links to folders not followed), anything else is one file. Paths that cannot be
// used become Error items in their place, so every message keeps its position in the output.
// With uniqueFiles, a file reached twice (same device and inode) is listed once.
std::vector<InputItem> CollectInputs(const std::vector<std::string>& paths,
                                     const std::vector<std::string>& extensions, bool uniqueFiles);
