// Turns the PATH arguments into the ordered list of inputs to format.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct InputItem {
    enum class Kind { StandardInput, File, Error };
    Kind kind = Kind::File;
    std::string path;    // as the user will see it in messages and diff headers
    std::string error;   // Kind::Error only: why the path cannot be formatted
    bool walked = false; // found in a directory: a symbolic link there now is not followed
};

// "-" is standard input, a directory stands for every matching regular file below it (sorted by
// name; symbolic links met there, to files or to folders, are skipped), anything else is one
// file, a symbolic link named there followed. Paths that cannot be used become Error items in
// their place, so every message keeps its position in the output. With uniqueFiles, a file
// reached twice (same device and inode) is listed once. Each input goes to add as soon as it is
// found, so that work on it can start while the walk goes on.
void CollectInputs(const std::vector<std::string>& paths,
                   const std::vector<std::string>& extensions, bool uniqueFiles,
                   const std::function<void(InputItem)>& add);

// The same walk a step at a time, without uniqueFiles: a folder is not walked but handed to
// descend in its place, so that CollectFolderInputs can walk it, on any thread. The inputs and
// folders of one call come in the order of the whole walk.
void CollectTopInputs(const std::vector<std::string>& paths,
                      const std::vector<std::string>& extensions,
                      const std::function<void(InputItem)>& add,
                      const std::function<void(const std::string&)>& descend);
void CollectFolderInputs(const std::string& folder, const std::vector<std::string>& extensions,
                         const std::function<void(InputItem)>& add,
                         const std::function<void(const std::string&)>& descend);

// At most one input: no path, "-", or one path that is not a folder.
bool NamesOneInput(const std::vector<std::string>& paths);

// Standard input named name in messages and diff headers (--stdin-filename); empty keeps
// "<stdin>".
void NameStandardInput(InputItem& item, const std::string& name);
