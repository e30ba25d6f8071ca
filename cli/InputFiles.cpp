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
    const std::function<void(InputItem)>& add;
    std::set<std::pair<dev_t, ino_t>> seen;

    void AddError(const std::string& path, std::string reason) {
        add({InputItem::Kind::Error, path, std::move(reason)});
    }

    void AddFile(const std::string& path, const struct stat& st, bool walked) {
        if (!S_ISREG(st.st_mode)) {
            AddError(path, "not a regular file");
            return;
        }
        if (uniqueFiles && !seen.insert({st.st_dev, st.st_ino}).second) return;
        add({InputItem::Kind::File, path, {}, walked});
    }

    void AddPath(const std::string& path) {
        if (path == "-") {
            add({InputItem::Kind::StandardInput, "<stdin>", {}});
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
        // The entries with the kind the folder tells for each (DT_UNKNOWN where it tells none).
        std::vector<std::pair<std::string, unsigned char>> entries;
        errno = 0;
        while (const dirent* entry = readdir(dir.get())) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") entries.emplace_back(name, entry->d_type);
        }
        if (errno != 0) AddError(folder, std::strerror(errno));
        dir.reset();
        std::sort(entries.begin(), entries.end());

        const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
        for (const auto& [name, type] : entries) {
            const std::string path = prefix + name;
            // A file the folder calls regular needs no lstat unless its identity is wanted: the
            // read opens it without following links and refuses anything but a regular file.
            if (type == DT_REG && !uniqueFiles) {
                if (HasSourceExtension(name, extensions))
                    add({InputItem::Kind::File, path, {}, true});
                continue;
            }
            if (type == DT_LNK) continue;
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

void CollectInputs(const std::vector<std::string>& paths,
                   const std::vector<std::string>& extensions, bool uniqueFiles,
                   const std::function<void(InputItem)>& add) {
    Collector collector{extensions, uniqueFiles, add, {}};
    if (paths.empty()) collector.AddPath("-");
    for (const auto& path : paths) collector.AddPath(path);
}

bool NamesOneInput(const std::vector<std::string>& paths) {
    if (paths.size() > 1) return false;
    struct stat st {};
    return paths.empty() || paths[0] == "-" || stat(paths[0].c_str(), &st) != 0 ||
           !S_ISDIR(st.st_mode);
}

void NameStandardInput(InputItem& item, const std::string& name) {
    if (!name.empty() && item.kind == InputItem::Kind::StandardInput) item.path = name;
}
