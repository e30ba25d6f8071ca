#include "cli/InputFiles.h"

#include "cli/Options.h"

#include <dirent.h>
#include <sys/stat.h>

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
    std::vector<InputItem> items;
    std::set<std::pair<dev_t, ino_t>> seen;

    void AddError(const std::string& path, std::string reason) {
        items.push_back({InputItem::Kind::Error, path, std::move(reason)});
    }

    void AddFile(const std::string& path, const struct stat& st, bool walked) {
        if (!S_ISREG(st.st_mode)) {
            AddError(path, "not a regular file");
            return;
        }
        if (uniqueFiles && !seen.insert({st.st_dev, st.st_ino}).second) return;
        items.push_back({InputItem::Kind::File, path, {}, walked});
    }

    void AddPath(const std::string& path) {
        if (path == "-") {
            items.push_back({InputItem::Kind::StandardInput, "<stdin>", {}});
            return;
        }
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) {
            AddError(path, std::strerror(errno));
            return;
        }
        if (S_ISDIR(st.st_mode))
            Walk(path);
        else
            AddFile(path, st, false);
    }

    void Walk(const std::string& folder) {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
        if (!dir) {
            AddError(folder, std::strerror(errno));
            return;
        }
        std::vector<std::string> names;
        errno = 0;
        while (const dirent* entry = readdir(dir.get())) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
        if (errno != 0) AddError(folder, std::strerror(errno));
        dir.reset();
        std::sort(names.begin(), names.end());

        const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
        for (const auto& name : names) {
            const std::string path = prefix + name;
            struct stat st {};
            if (lstat(path.c_str(), &st) != 0) {
                AddError(path, std::strerror(errno));
                continue;
            }
            // A symbolic link met on the way, to a file or to a folder, is not followed: a link
            // in a repository must not make -i write outside the tree it walks.
            if (S_ISLNK(st.st_mode)) continue;
            if (S_ISDIR(st.st_mode)) {
                Walk(path);
                continue;
            }
            if (!HasSourceExtension(name, extensions)) continue;
            AddFile(path, st, true);
        }
    }
};

} // namespace

std::vector<InputItem> CollectInputs(const std::vector<std::string>& paths,
                                     const std::vector<std::string>& extensions, bool uniqueFiles) {
    Collector collector{extensions, uniqueFiles, {}, {}};
    if (paths.empty()) collector.AddPath("-");
    for (const auto& path : paths) collector.AddPath(path);
    return std::move(collector.items);
}

void NameStandardInput(std::vector<InputItem>& items, const std::string& name) {
    if (name.empty()) return;
    for (auto& item : items)
        if (item.kind == InputItem::Kind::StandardInput) item.path = name;
}
