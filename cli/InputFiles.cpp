#include "cli/InputFiles.h"

#include "cli/Options.h"

#include "fileio/PathInfo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

namespace {

struct Collector {
    const std::vector<std::string>& extensions;
    bool uniqueFiles;
    const std::function<void(InputItem)>& add;
    // Set: a folder met is handed to it in its place instead of walked here.
    const std::function<void(const std::string&)>* descend = nullptr;
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen;

    void AddError(const std::string& path, std::string reason) {
        add({InputItem::Kind::Error, path, std::move(reason)});
    }

    void AddFile(const std::string& path, const PathInfo& info, bool walked) {
        if (info.kind != PathKind::Regular) {
            AddError(path, "not a regular file");
            return;
        }
        if (uniqueFiles && !seen.insert({info.stamp.device, info.stamp.inode}).second) return;
        add({InputItem::Kind::File, path, {}, walked});
    }

    void AddPath(const std::string& path) {
        if (path == "-") {
            add({InputItem::Kind::StandardInput, "<stdin>", {}});
            return;
        }
        PathInfo info;
        if (const int code = StatPath(path, true, info)) {
            AddError(path, std::strerror(code));
            return;
        }
        if (info.kind == PathKind::Folder)
            Enter(path);
        else
            AddFile(path, info, false);
    }

    void Enter(const std::string& folder) {
        if (descend)
            (*descend)(folder);
        else
            Walk(folder);
    }

    void Walk(const std::string& folder) {
        std::vector<FolderEntry> entries;
        if (const int code = ListFolder(folder, entries)) {
            AddError(folder, std::strerror(code));
            if (entries.empty()) return;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });

        // The separator the user wrote the folder with, else the system's own.
        const bool slashes = folder.find('/') != std::string::npos;
        const std::string prefix = !folder.empty() && IsPathSeparator(folder.back()) ? folder
                                   : slashes                                         ? folder + '/'
                                             : folder + NativeSeparator();
        for (const FolderEntry& entry : entries) Visit(prefix + entry.name, entry);
    }

    // One entry of a walked folder, path naming it.
    void Visit(const std::string& path, const FolderEntry& entry) {
        // A file the folder calls regular needs no look of its own unless its identity is
        // wanted: the read opens it without following links and refuses anything else.
        if (entry.kind == PathKind::Regular && !uniqueFiles) {
            if (HasSourceExtension(entry.name, extensions))
                add({InputItem::Kind::File, path, {}, true});
            return;
        }
        // A symbolic link (a reparse point on Windows) met on the way, to a file or to a
        // folder, is not followed: a link in a repository must not make -i write outside the
        // tree it walks.
        if (entry.kind == PathKind::Link) return;
        if (entry.kind == PathKind::Folder) {
            Enter(path);
            return;
        }
        PathInfo info;
        if (const int code = StatPath(path, false, info)) {
            AddError(path, std::strerror(code));
            return;
        }
        if (info.kind == PathKind::Link) return;
        if (info.kind == PathKind::Folder) {
            Enter(path);
            return;
        }
        if (HasSourceExtension(entry.name, extensions)) AddFile(path, info, true);
    }
};

} // namespace

void CollectInputs(const std::vector<std::string>& paths,
                   const std::vector<std::string>& extensions, bool uniqueFiles,
                   const std::function<void(InputItem)>& add) {
    Collector collector{extensions, uniqueFiles, add, nullptr, {}};
    if (paths.empty()) collector.AddPath("-");
    for (const auto& path : paths) collector.AddPath(path);
}

void CollectTopInputs(const std::vector<std::string>& paths,
                      const std::vector<std::string>& extensions,
                      const std::function<void(InputItem)>& add,
                      const std::function<void(const std::string&)>& descend) {
    Collector collector{extensions, false, add, &descend, {}};
    if (paths.empty()) collector.AddPath("-");
    for (const auto& path : paths) collector.AddPath(path);
}

void CollectFolderInputs(const std::string& folder, const std::vector<std::string>& extensions,
                         const std::function<void(InputItem)>& add,
                         const std::function<void(const std::string&)>& descend) {
    Collector collector{extensions, false, add, &descend, {}};
    collector.Walk(folder);
}

bool NamesOneInput(const std::vector<std::string>& paths) {
    if (paths.size() > 1) return false;
    PathInfo info;
    return paths.empty() || paths[0] == "-" || StatPath(paths[0], true, info) != 0 ||
           info.kind != PathKind::Folder;
}

void NameStandardInput(InputItem& item, const std::string& name) {
    if (!name.empty() && item.kind == InputItem::Kind::StandardInput) item.path = name;
}
