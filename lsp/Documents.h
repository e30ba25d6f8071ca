// The open documents of a session, by URI, as the client last sent them, with what is kept of
// each through its changes: where its lines start and its structure report.
#pragma once

#include "format/StructureCheckpoints.h"
#include "lsp/Position.h"
#include "lsp/RangeParams.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class Documents {
  public:
    void Open(const std::string& uri, std::string text);
    void Close(const std::string& uri) { texts_.erase(uri); }
    // nullptr for a document that is not open.
    const std::string* Find(const std::string& uri) const;
    // Replaces the whole text, which puts the document back in step with the client.
    bool Replace(const std::string& uri, std::string text);
    // Replaces the bytes of a range, a position past a line or the text meaning its end.
    bool Replace(const std::string& uri, const Range& range, std::string_view text,
                 PositionEncoding encoding);
    // A change the client made could not be applied: the text no longer is the client's.
    void LoseStep(const std::string& uri);
    bool InStep(const std::string& uri) const;

    // The protocol's lines of an open document, found when first asked for and then kept up to
    // date through its changes; nullptr for a document that is not open.
    const LineIndex* Lines(const std::string& uri);
    // Whether the index is kept already, and what to keep when it was made elsewhere.
    bool HasLines(const std::string& uri) const;
    void KeepLines(const std::string& uri, LineIndex lines);
    // ReportStructure of an open document, kept the same way; none for one that is not open.
    std::vector<StructureReport> Structure(const std::string& uri);
    // Whether the report is kept already, and what to keep when it was made from another walk.
    bool HasStructure(const std::string& uri) const;
    void KeepStructure(const std::string& uri, StructureCheckpoints structure);

  private:
    struct Document {
        std::string text;
        bool inStep = true;
        std::optional<LineIndex> lines;
        std::optional<StructureCheckpoints> structure;
    };
    std::map<std::string, Document> texts_;
};
