// The project behind the open documents: each one's include graph (the files its #INCLUDE lines
// name, resolved as the compiler resolves them, and theirs in turn) and what every file of it
// defines. Files are read once, in their own encoding, and kept until the document that names
// them closes; an open document's own text stands for its file.
#pragma once

#include "lsp/FileSymbols.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct IndexedFile {
    std::string path;  // normal and absolute; empty for an open document that names no file
    std::string uri;   // the client's URI of an open document, else the path's
    std::string text;  // UTF-8
    std::string lower; // text with ASCII letters in lower case, where names are looked for
    FileSymbols symbols;
    std::string problem; // why the file is not indexed; empty when it is
};

struct ResolvedInclude {
    const FileInclude* include = nullptr; // a line of the root's
    std::string name;                     // the file name the line gives
    std::string path;                     // the file it names, empty when none was found
    std::string problem;                  // empty when the file was found and indexed
    bool missing = false;                 // the file was not found
};

struct IncludeGraph {
    // The root first, then every file it reaches, each once, in the order they are included.
    std::vector<std::shared_ptr<const IndexedFile>> files;
    std::vector<ResolvedInclude> includes; // the root's own #INCLUDE lines
};

// Files and open documents larger than this are not indexed (the Windows API include is 1.4 MB).
inline constexpr std::size_t kMaxIndexedFileBytes = 32u << 20;

class ProjectIndex {
  public:
    // The text of an open document (nullptr when it is not open), and the IncludePath folders
    // for a root document in folder.
    using TextOf = std::function<const std::string*(const std::string& uri)>;
    using FoldersFor = std::function<std::vector<std::string>(const std::string& folder)>;
    ProjectIndex(TextOf text, FoldersFor folders);

    // A document opened or its text changed: it is read again when next asked for; no other
    // file is.
    void Changed(const std::string& uri);
    // A document closed: its file, and every file read for the index, may be read again.
    void Closed(const std::string& uri);

    // The graph of an open document, up to date; throws std::out_of_range when it is not open.
    const IncludeGraph& Graph(const std::string& uri);
    // Every file of the graphs of all open documents, each once.
    std::vector<std::shared_ptr<const IndexedFile>> AllFiles();
    // The URI a file is named by: the open document's, or the path's.
    std::string UriOf(const std::string& path) const;

  private:
    std::shared_ptr<const IndexedFile> OpenDocument(const std::string& uri);
    std::shared_ptr<const IndexedFile> Fetch(const std::string& path);
    IncludeGraph Build(const std::string& uri);
    // The file an #INCLUDE line of file names, read into target when found.
    using Equates = std::unordered_map<std::string, std::string>;
    ResolvedInclude ResolveLine(const IndexedFile& file, const FileInclude& include,
                                const Equates& equates,
                                const std::vector<std::string>& includeFolders,
                                std::shared_ptr<const IndexedFile>& target);

    TextOf text_;
    FoldersFor folders_;
    std::map<std::string, std::shared_ptr<const IndexedFile>> open_; // by URI; null: to read
    std::map<std::string, std::string> openByPath_;                  // path to URI
    std::map<std::string, std::shared_ptr<const IndexedFile>> disk_; // by path
    std::map<std::string, IncludeGraph> graphs_;                     // by URI
};

// The file's text as UTF-8, from its bytes as read: an ANSI file converted, a byte-order mark
// dropped.
std::string TextOfFileBytes(std::string bytes);
