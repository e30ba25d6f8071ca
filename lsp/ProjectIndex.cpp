/*
 * Finds and caches what open documents reach through their include lines. Build starts at an open
 * document, turns include lines into paths with ResolveLine and Resolve, and gets the file behind
 * a path from Fetch, which prefers an open document's text to the disk. The caches are open_,
 * disk_ and graphs_; Changed and Closed invalidate them but index nothing themselves, so the work
 * is done on the next request. A URI must have gone through Changed before Graph is asked for it,
 * or OpenDocument throws.
 */
#include "lsp/ProjectIndex.h"

#include "bytes/Ascii.h"
#include "fileio/FileStamp.h"
#include "fileio/ReadFile.h"
#include "fileio/TextEncoding.h"
#include "lsp/FileUri.h"
#include "lsp/NameTokens.h"
#include "lsp/PathToUri.h"

#include <filesystem>
#include <set>
#include <system_error>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// Replaces byte for byte, so an offset found in the lowered text is the same offset in the
// original.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

std::shared_ptr<const IndexedFile> Indexed(std::string path, std::string uri, std::string text) {
    auto file = std::make_shared<IndexedFile>();
    file->path = std::move(path);
    file->uri = std::move(uri);
    file->text = std::move(text);
    file->lower = Lower(file->text);
    file->symbols = ScanFile(file->text);
    return file;
}

// The result is not const, so that OpenDocument can put the client's URI in place of the one
// derived from the path. Symbols stay empty: such a file contributes no includes and no equates.
std::shared_ptr<IndexedFile> Unindexed(std::string path, std::string problem) {
    auto file = std::make_shared<IndexedFile>();
    file->uri = UriOfPath(path);
    file->path = std::move(path);
    file->problem = std::move(problem);
    return file;
}

// Never returns null: a failure comes back as a file with its problem set, which Fetch caches like
// any other.
std::shared_ptr<const IndexedFile> ReadIndexed(const std::string& path) {
    const auto onDisk = FileOnDisk(path);
    // Checked before reading, so that an oversized file never fills memory.
    if (onDisk && *onDisk && static_cast<std::uint64_t>((*onDisk)->size) > kMaxIndexedFileBytes)
        return Unindexed(path, "too large to index (" + std::to_string((*onDisk)->size) +
                                   " bytes, at most " + std::to_string(kMaxIndexedFileBytes) + ")");
    std::string bytes;
    if (const auto error = ReadWholeFile(path, bytes)) return Unindexed(path, error->reason);
    // Checked again on the bytes read, since the size on disk may have been unavailable or may
    // have changed since.
    if (bytes.size() > kMaxIndexedFileBytes)
        return Unindexed(path, "too large to index (" + std::to_string(bytes.size()) + " bytes)");
    if (bytes.find('\0') != std::string::npos)
        return Unindexed(path, "not a text file (holds NUL bytes)");
    return Indexed(path, UriOfPath(path), TextOfFileBytes(std::move(bytes)));
}

// The error_code overload keeps a failed lookup from throwing.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::status(path, error));
}

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// The path as the file system spells it, each step looked up without regard to letter case
// where the exact spelling is not there, as on the file systems PowerBASIC programs come from.
std::optional<fs::path> FindNoCase(const fs::path& path) {
    fs::path found = path.root_path();
    // An exact match wins at each step; otherwise the folder is listed and the first entry equal
    // but for ASCII case is taken. For /src/Inc/A.BAS on a disk holding /src/inc/a.bas, src
    // matches exactly, then Inc becomes inc and A.BAS becomes a.bas. A step without a match, or a
    // folder that cannot be listed, ends the search with nullopt.
    for (const fs::path& step : path.relative_path()) {
        fs::path next = found / step;
        if (!Exists(next)) {
            std::error_code error;
            bool matched = false;
            for (fs::directory_iterator entry(found.empty() ? "." : found, error), end;
                 !error && entry != end; entry.increment(error)) {
                if (!SameNoCase(entry->path().filename().string(), step.string())) continue;
                next = entry->path();
                matched = true;
                break;
            }
            if (!matched) return std::nullopt;
        }
        found = std::move(next);
    }
    return found;
}

// An empty path means nothing was found; looked then supplies the folders named in the error
// message.
struct Resolution {
    std::string path;
    std::vector<std::string> looked;
};

Resolution Resolve(std::string name, const std::string& ownFolder,
                   const std::vector<std::string>& includeFolders) {
#ifndef _WIN32
    for (char& c : name)
        if (c == '\\') c = '/';
#endif
    Resolution resolution;
    std::vector<fs::path> candidates;
    if (fs::path(name).is_absolute()) {
        candidates.emplace_back(name);
        resolution.looked.push_back(fs::path(name).parent_path().string());
    } else {
        if (!ownFolder.empty()) resolution.looked.push_back(ownFolder);
        for (const std::string& folder : includeFolders) resolution.looked.push_back(folder);
        // Candidates keep the order of looked: the including file's own folder comes first, then
        // the include folders as given.
        for (const std::string& folder : resolution.looked)
            candidates.push_back(fs::path(folder) / name);
    }
    // Exact spelling is tried in every folder before letter case is ignored in any. With a.inc in
    // the own folder and A.INC in an include folder on a case-sensitive disk, the name A.INC
    // yields the include folder's file. This order also avoids listing folders when an exact match
    // exists.
    for (const fs::path& candidate : candidates)
        if (Exists(candidate)) {
            resolution.path = candidate.lexically_normal().string();
            return resolution;
        }
    for (const fs::path& candidate : candidates)
        if (auto found = FindNoCase(candidate.lexically_normal())) {
            resolution.path = found->lexically_normal().string();
            return resolution;
        }
    return resolution;
}

std::string Joined(const std::vector<std::string>& folders) {
    std::string out;
    for (const std::string& folder : folders) out += (out.empty() ? "" : ", ") + folder;
    return out.empty() ? "no folder" : out;
}

// Empty when the URI names no file, including when it cannot be parsed; callers treat such a
// document as having no path.
std::string PathOf(const std::string& uri) {
    try {
        return PathOfUri(uri).value_or("");
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

std::string TextOfFileBytes(std::string bytes) {
    const FileEncoding encoding = DetectEncoding(bytes);
    if (encoding.encoding == TextEncoding::Ansi) {
        // Pure ASCII bytes are already valid UTF-8 and need no conversion.
        const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 128; });
        return ascii ? bytes : AnsiToUtf8(bytes);
    }
    if (encoding.byteOrderMark) bytes.erase(0, kUtf8ByteOrderMark.size());
    return bytes;
}

ProjectIndex::ProjectIndex(TextOf text, FoldersFor folders)
    : text_(std::move(text)), folders_(std::move(folders)) {}

void ProjectIndex::Changed(const std::string& uri) {
    // The path is registered only on first sight of the URI; later edits skip parsing it. A URI
    // without a path gets no entry, so no include line can reach that document.
    if (!open_.contains(uri))
        if (std::string path = PathOf(uri); !path.empty()) openByPath_[path] = uri;
    // The null entry marks the document as open but not yet indexed. All graphs go, not just this
    // document's, because any of them may hold its old contents.
    open_[uri] = nullptr;
    graphs_.clear();
}

void ProjectIndex::Closed(const std::string& uri) {
    open_.erase(uri);
    std::erase_if(openByPath_, [&](const auto& entry) { return entry.second == uri; });
    // Files on disk may have changed meanwhile; the next graph reads what it needs afresh.
    disk_.clear();
    graphs_.clear();
}

// Indexes at most once between two calls of Changed: a null entry is filled here and then reused.
std::shared_ptr<const IndexedFile> ProjectIndex::OpenDocument(const std::string& uri) {
    auto found = open_.find(uri);
    if (found == open_.end()) throw std::out_of_range("the document is not open: " + uri);
    if (!found->second) {
        const std::string* text = text_(uri);
        if (text && text->size() > kMaxIndexedFileBytes) {
            // Indexed again after every change, a document this large would cost seconds and
            // twice its size in memory each time: it is left out as such a file on disk is.
            auto file = Unindexed(
                PathOf(uri), "too large to index (" + std::to_string(text->size()) +
                                 " bytes, at most " + std::to_string(kMaxIndexedFileBytes) + ")");
            file->uri = uri;
            found->second = std::move(file);
        } else {
            found->second = Indexed(PathOf(uri), uri, text ? *text : std::string());
        }
    }
    return found->second;
}

// The open document is looked up first, so unsaved edits are seen by every file that includes it.
// A file that failed to read stays cached with its problem until Closed empties disk_.
std::shared_ptr<const IndexedFile> ProjectIndex::Fetch(const std::string& path) {
    if (const auto open = openByPath_.find(path); open != openByPath_.end())
        return OpenDocument(open->second);
    auto& cached = disk_[path];
    if (!cached) cached = ReadIndexed(path);
    return cached;
}

// The reference stays valid until the next Changed or Closed, which clear graphs_; adding other
// graphs to the map does not move it.
const IncludeGraph& ProjectIndex::Graph(const std::string& uri) {
    if (const auto found = graphs_.find(uri); found != graphs_.end()) return found->second;
    IncludeGraph graph = Build(uri);
    return graphs_[uri] = std::move(graph);
}

ResolvedInclude ProjectIndex::ResolveLine(const IndexedFile& file, const FileInclude& include,
                                          const Equates& equates,
                                          const std::vector<std::string>& includeFolders,
                                          std::shared_ptr<const IndexedFile>& target) {
    ResolvedInclude resolved;
    resolved.include = &include;
    std::string unknown;
    for (const IncludePart& part : include.parts) {
        const auto value = part.equate ? equates.find(NameKey(part.text)) : equates.end();
        if (part.equate && value == equates.end()) unknown = part.text;
        resolved.name += part.equate ? (value == equates.end() ? "" : value->second) : part.text;
    }
    if (!unknown.empty()) {
        resolved.problem =
            "include file name unknown: " + unknown + " is no string equate seen before it";
        return resolved;
    }
    if (resolved.name.empty()) {
        resolved.problem = "include file name is empty";
        return resolved;
    }
    // The own folder is that of the file holding the line, not the root's, so nested includes
    // resolve relative to their includer.
    const std::string own = file.path.empty() ? "" : fs::path(file.path).parent_path().string();
    Resolution found = Resolve(resolved.name, own, includeFolders);
    resolved.path = found.path;
    if (found.path.empty()) {
        resolved.missing = true;
        resolved.problem =
            "include file not found: " + resolved.name + ", looked in " + Joined(found.looked);
        return resolved;
    }
    // Target is set even when the file has a problem, so the caller must test both; on the earlier
    // returns it stays null.
    target = Fetch(found.path);
    if (!target->problem.empty())
        resolved.problem = "include file cannot be indexed: " + found.path + ": " + target->problem;
    return resolved;
}

IncludeGraph ProjectIndex::Build(const std::string& uri) {
    IncludeGraph graph;
    const auto root = OpenDocument(uri);
    graph.files.push_back(root);
    const std::string rootFolder =
        root->path.empty() ? "" : fs::path(root->path).parent_path().string();
    const std::vector<std::string> includeFolders = folders_(rootFolder);
    // Paths already entered; this ends include cycles and keeps a file from being listed twice.
    std::set<std::string> visited{root->path.empty() ? uri : root->path};
    Equates equates;
    auto addEquates = [&](const IndexedFile& file) {
        // emplace keeps an existing key, so the first definition met in include order wins.
        for (const StringEquate& equate : file.symbols.stringEquates)
            equates.emplace(equate.key, equate.value);
    };
    addEquates(*root);
    // Depth first, without recursion: a chain of a thousand includes is a thousand entries here.
    struct Step {
        const IndexedFile* file;
        std::size_t next;
    };
    // The raw pointers in the stack stay valid because graph.files owns each file pushed. Files
    // are listed on entry: if A includes B and C, and B includes D, the order is A, B, D, C.
    std::vector<Step> stack{{root.get(), 0}};
    while (!stack.empty()) {
        Step& step = stack.back();
        if (step.next == step.file->symbols.includes.size()) {
            stack.pop_back();
            continue;
        }
        const IndexedFile& file = *step.file;
        // The index advances before the descent, so the file resumes at its next include line.
        // Both references point into the indexed file, not the stack.
        const FileInclude& include = file.symbols.includes[step.next++];
        std::shared_ptr<const IndexedFile> target;
        ResolvedInclude resolved = ResolveLine(file, include, equates, includeFolders, target);
        const bool isRoot = &file == root.get();
        // Recorded before the visited test, so a repeated or failing include line of the root
        // still gets its entry.
        if (isRoot) graph.includes.push_back(std::move(resolved));
        if (!target || !target->problem.empty() || !visited.insert(target->path).second) continue;
        graph.files.push_back(target);
        addEquates(*target);
        stack.push_back({target.get(), 0});
    }
    return graph;
}

std::vector<std::shared_ptr<const IndexedFile>> ProjectIndex::AllFiles() {
    std::vector<std::shared_ptr<const IndexedFile>> files;
    std::set<const IndexedFile*> seen;
    std::vector<std::string> uris;
    for (const auto& [uri, file] : open_) uris.push_back(uri);
    // Graphs share the objects held in open_ and disk_, so comparing pointers is enough to drop a
    // file reached from several documents.
    for (const std::string& uri : uris)
        for (const auto& file : Graph(uri).files)
            if (seen.insert(file.get()).second) files.push_back(file);
    return files;
}

std::string ProjectIndex::UriOf(const std::string& path) const {
    const auto open = openByPath_.find(path);
    return open != openByPath_.end() ? open->second : UriOfPath(path);
}
