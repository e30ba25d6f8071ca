#include "cli/InputSettings.h"

#include "frontend/ProjectSettings.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace {

struct FolderSettings {
    std::optional<std::string> error;
    std::optional<FormatOptions> options;
};

// The project settings of each folder, searched and read once in a run: a tree of many files in
// few folders would otherwise search the same folders up to the root, and read the same file,
// for every file, and the threads' look-ups of the same folders stall each other in the kernel.
// A folder without the file and not the root has the settings of the folder above it.
class SettingsByFolder {
  public:
    SettingsByFolder() { stat("/", &root_); }

    FolderSettings Get(const std::string& folder) {
        {
            std::lock_guard lock(mutex_);
            if (const auto found = folders_.find(folder); found != folders_.end())
                return found->second;
        }
        FolderSettings settings;
        if (const auto parent = PlainParent(folder)) {
            settings = Get(*parent);
        } else {
            settings.error = ProjectOptions(folder, settings.options);
        }
        std::lock_guard lock(mutex_);
        return folders_.try_emplace(folder, std::move(settings)).first->second;
    }

  private:
    // The folder above folder when the search goes on there as it would from folder itself:
    // folder has no entry of the settings file's name (and could be searched), is not the root,
    // and ends in a plain name. Anything else is left to the search itself.
    std::optional<std::string> PlainParent(const std::string& folder) const {
        const fs::path path(folder);
        const std::string name = path.filename().string();
        if (name.empty() || name == "." || name == "..") return std::nullopt;
        std::string parent = path.parent_path().string();
        if (parent.empty() || parent == folder) return std::nullopt;
        struct stat st {};
        if (lstat((folder + '/' + kProjectSettingsName).c_str(), &st) == 0 || errno != ENOENT)
            return std::nullopt;
        if (stat(folder.c_str(), &st) != 0 ||
            (st.st_dev == root_.st_dev && st.st_ino == root_.st_ino))
            return std::nullopt;
        return parent;
    }

    struct stat root_ {};
    std::mutex mutex_;
    std::map<std::string, FolderSettings> folders_;
};

} // namespace

std::optional<std::string> OptionsForInput(const InputItem& item, const CliOptions& options,
                                           FormatOptions& format) {
    format = options.format;
    if (!options.projectSettings || item.kind == InputItem::Kind::Error) return std::nullopt;
    std::string start;
    if (item.kind == InputItem::Kind::File)
        start = fs::path(item.path).parent_path().string();
    else if (!options.stdinFilename.empty())
        start = fs::path(options.stdinFilename).parent_path().string();
    static SettingsByFolder cache;
    const FolderSettings settings = cache.Get(start);
    if (settings.error) return settings.error;
    if (!settings.options) return std::nullopt;
    FormatOptions fromFile = *settings.options;
    OverrideGiven(options.given, options.format, fromFile);
    format = fromFile;
    return std::nullopt;
}
