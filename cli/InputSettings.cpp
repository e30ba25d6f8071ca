#include "cli/InputSettings.h"

#include "fileio/PathInfo.h"
#include "frontend/ProjectSettings.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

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
    using Entry = std::pair<const std::string, FolderSettings>;

    // The entry stays where it is for the rest of the run: entries are never removed.
    const Entry& Get(const std::string& folder) {
        Shard& shard = shards_[std::hash<std::string>{}(folder) % shards_.size()];
        {
            std::shared_lock lock(shard.mutex);
            if (const auto found = shard.folders.find(folder); found != shard.folders.end())
                return *found;
        }
        // Worked out without a lock: a thread that meets the folder at the same time works out
        // the same settings rather than wait for these, and the first to finish keeps its own.
        FolderSettings settings;
        if (const auto parent = PlainParent(folder)) {
            settings = Get(*parent).second;
        } else {
            settings.error = ProjectOptions(folder, settings.options);
        }
        std::unique_lock lock(shard.mutex);
        return *shard.folders.try_emplace(folder, std::move(settings)).first;
    }

    // Get, for the folders asked about last on this thread without the lock: a worker's files
    // come a few folders at a time, and a lock taken for each file of a large tree by every worker
    // at once keeps them waiting on each other. Only pointers into the entries are kept in thread
    // storage, where an object with a destructor is not safe on every system.
    const FolderSettings& GetOnThisThread(const std::string& folder) {
        struct Recent {
            const SettingsByFolder* cache = nullptr;
            std::array<const Entry*, 8> entries{};
            std::size_t next = 0;
        };
        thread_local Recent recent;
        if (recent.cache != this) recent = Recent{this};
        for (const Entry* entry : recent.entries)
            if (entry && entry->first == folder) return entry->second;
        const Entry& entry = Get(folder);
        recent.entries[recent.next++ % recent.entries.size()] = &entry;
        return entry.second;
    }

  private:
    // The folder above folder when the search goes on there as it would from folder itself:
    // folder has no entry of the settings file's name (and could be searched), is not the root,
    // and ends in a plain name. Anything else is left to the search itself.
    std::optional<std::string> PlainParent(const std::string& folder) const {
        const fs::path path = FsPath(folder);
        if (path.filename().empty() || path.filename() == "." || path.filename() == "..")
            return std::nullopt;
        std::string parent = Utf8Path(path.parent_path());
        if (parent.empty() || parent == folder) return std::nullopt;
        PathInfo info;
        if (StatPath(folder + NativeSeparator() + kProjectSettingsName, false, info) != ENOENT)
            return std::nullopt;
        // A folder that is the root under another name (a link to it) is left to the search.
        PathInfo root;
        std::error_code error;
        const fs::path absolute = fs::absolute(path, error);
        if (error || StatPath(folder, true, info) != 0 || info.kind != PathKind::Folder)
            return std::nullopt;
        if (StatPath(Utf8Path(absolute.root_path()), true, root) == 0 &&
            root.stamp.device == info.stamp.device && root.stamp.inode == info.stamp.inode)
            return std::nullopt;
        return parent;
    }

    // Split by the folder's hash, so that the workers' look-ups of different folders seldom
    // wait on each other for a lock, and a look-up shares its lock with the others: a folder is
    // added only the first few times it is met, and looked up by every worker after that.
    struct Shard {
        std::shared_mutex mutex;
        std::unordered_map<std::string, FolderSettings> folders;
    };
    std::array<Shard, 64> shards_;
};

} // namespace

std::optional<std::string> OptionsForInput(const InputItem& item, const CliOptions& options,
                                           FormatOptions& format) {
    format = options.format;
    if (!options.projectSettings || item.kind == InputItem::Kind::Error) return std::nullopt;
    std::string start;
    if (item.kind == InputItem::Kind::File)
        start = Utf8Path(FsPath(item.path).parent_path());
    else if (!options.stdinFilename.empty())
        start = Utf8Path(FsPath(options.stdinFilename).parent_path());
    static SettingsByFolder cache;
    const FolderSettings& settings = cache.GetOnThisThread(start);
    if (settings.error) return settings.error;
    if (!settings.options) return std::nullopt;
    FormatOptions fromFile = *settings.options;
    OverrideGiven(options.given, options.format, fromFile);
    format = fromFile;
    return std::nullopt;
}
