/*
 * Stores each open text beside two results derived from it, a line index and structure
 * checkpoints, which are made on first request or handed in by a caller. Replacing the whole text
 * drops both, while replacing a range edits the text and then brings whichever exist up to date.
 * For a URI that is not open, lookups give null, false or an empty list, and changes do nothing.
 */
#include "lsp/Documents.h"

void Documents::Open(const std::string& uri, std::string text) {
    Document& document = texts_[uri];
    // Opening a URI that is already present must not keep results derived from its old text, so
    // the whole record is reset, which also sets inStep back to true.
    document = Document();
    document.text = std::move(text);
}

// The pointer leads to the stored string itself: opening or closing other URIs leaves it valid,
// closing this one ends it, and a change to this document shows through it.
const std::string* Documents::Find(const std::string& uri) const {
    const auto found = texts_.find(uri);
    return found == texts_.end() ? nullptr : &found->second.text;
}

bool Documents::Replace(const std::string& uri, std::string text) {
    const auto found = texts_.find(uri);
    if (found == texts_.end()) return false;
    found->second = Document();
    found->second.text = std::move(text);
    return true;
}

bool Documents::Replace(const std::string& uri, const Range& range, std::string_view text,
                        PositionEncoding encoding) {
    const auto found = texts_.find(uri);
    if (found == texts_.end()) return false;
    Document& document = found->second;
    // Without an index only the lines up to the range are read: none is made for a change.
    const ByteRange bytes = document.lines
                                ? ByteRange{document.lines->Offset(range.start, encoding),
                                            document.lines->Offset(range.end, encoding)}
                                : ByteRange{OffsetOfPosition(document.text, range.start, encoding),
                                            OffsetOfPosition(document.text, range.end, encoding)};
    // Worked out before the replacement, while document.text still holds the bytes to be removed.
    const TextChange change = ChangeOf(document.text, bytes.begin, bytes.end, text.size());
    document.text.replace(bytes.begin, bytes.end - bytes.begin, text);
    // The updates follow the replacement because they read the new text. Without them, the next
    // range would be turned into bytes by an index of the old text.
    if (document.lines)
        document.lines->Update(document.text, change.begin, change.removed, change.inserted);
    if (document.structure) document.structure->Update(document.text, change);
    return true;
}

// The flag outlasts range replacements; only Open or a replacement of the whole text sets it
// again.
void Documents::LoseStep(const std::string& uri) {
    if (const auto found = texts_.find(uri); found != texts_.end()) found->second.inStep = false;
}

bool Documents::InStep(const std::string& uri) const {
    const auto found = texts_.find(uri);
    return found != texts_.end() && found->second.inStep;
}

const LineIndex* Documents::Lines(const std::string& uri) {
    const auto found = texts_.find(uri);
    if (found == texts_.end()) return nullptr;
    Document& document = found->second;
    if (!document.lines) document.lines.emplace(document.text);
    return &*document.lines;
}

std::vector<StructureReport> Documents::Structure(const std::string& uri) {
    const auto found = texts_.find(uri);
    if (found == texts_.end()) return {};
    Document& document = found->second;
    if (!document.structure) document.structure.emplace(document.text);
    return document.structure->Reports();
}

bool Documents::HasStructure(const std::string& uri) const {
    const auto found = texts_.find(uri);
    return found != texts_.end() && found->second.structure;
}

// The checkpoints must describe the text as it stands now, since later range changes update them
// from there.
void Documents::KeepStructure(const std::string& uri, StructureCheckpoints structure) {
    if (const auto found = texts_.find(uri); found != texts_.end())
        found->second.structure = std::move(structure);
}

bool Documents::HasLines(const std::string& uri) const {
    const auto found = texts_.find(uri);
    return found != texts_.end() && found->second.lines;
}

void Documents::KeepLines(const std::string& uri, LineIndex lines) {
    if (const auto found = texts_.find(uri); found != texts_.end())
        found->second.lines = std::move(lines);
}
