#include "lsp/Documents.h"

#include <algorithm>

const std::string* Documents::Find(const std::string& uri) const {
    const auto found = texts_.find(uri);
    return found == texts_.end() ? nullptr : &found->second;
}

bool Documents::Replace(const std::string& uri, std::string text) {
    const auto found = texts_.find(uri);
    if (found == texts_.end()) return false;
    found->second = std::move(text);
    return true;
}

bool Documents::Replace(const std::string& uri, const Position& start, const Position& end,
                        std::string_view text, PositionEncoding encoding) {
    const auto found = texts_.find(uri);
    if (found == texts_.end()) return false;
    std::string& document = found->second;
    const LineIndex index(document);
    const std::size_t begin = index.Offset(start, encoding);
    const std::size_t stop = std::max(begin, index.Offset(end, encoding));
    document.replace(begin, stop - begin, text);
    return true;
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> PathOfUri(const std::string& uri) {
    constexpr std::string_view kScheme = "file://";
    if (!std::string_view(uri).starts_with(kScheme)) return std::nullopt;
    std::string path;
    for (std::size_t i = kScheme.size(); i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size() && HexValue(uri[i + 1]) >= 0 &&
            HexValue(uri[i + 2]) >= 0) {
            path += static_cast<char>(HexValue(uri[i + 1]) * 16 + HexValue(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}
