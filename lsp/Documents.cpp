#include "lsp/Documents.h"

#include "lsp/Position.h"

const std::string* Documents::Find(const std::string& uri) const {
    const auto found = texts_.find(uri);
    return found == texts_.end() ? nullptr : &found->second.text;
}

bool Documents::Replace(const std::string& uri, std::string text) {
    const auto found = texts_.find(uri);
    if (found == texts_.end()) return false;
    found->second = {std::move(text), true};
    return true;
}

bool Documents::Replace(const std::string& uri, const Range& range, std::string_view text,
                        PositionEncoding encoding) {
    const auto found = texts_.find(uri);
    if (found == texts_.end()) return false;
    std::string& document = found->second.text;
    // Only the lines up to the range are read: no index of the whole text is made for a change.
    const ByteRange bytes = {OffsetOfPosition(document, range.start, encoding),
                             OffsetOfPosition(document, range.end, encoding)};
    document.replace(bytes.begin, bytes.end - bytes.begin, text);
    return true;
}

void Documents::LoseStep(const std::string& uri) {
    if (const auto found = texts_.find(uri); found != texts_.end()) found->second.inStep = false;
}

bool Documents::InStep(const std::string& uri) const {
    const auto found = texts_.find(uri);
    return found != texts_.end() && found->second.inStep;
}
