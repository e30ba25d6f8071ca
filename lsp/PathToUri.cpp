/*
 * Builds a file URI from a path in one pass over its bytes, with a slash put in front when the
 * path does not start with one.
 */
#include "lsp/PathToUri.h"

namespace {

bool Unreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

std::string UriOfPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    const bool drive = path.size() >= 2 && path[1] == ':';
    if (drive || !path.starts_with('/')) uri += '/';
    for (std::size_t at = 0; at < path.size(); ++at) {
        const char c = path[at] == '\\' ? '/' : path[at];
        // The drive's colon stays as Windows clients write it.
        if (Unreserved(c) || (drive && at == 1)) {
            uri += c;
            continue;
        }
        // A char may be signed, and a negative one would index before kHex. Byte 0xE9 gives E,
        // then 9.
        const auto byte = static_cast<unsigned char>(c);
        uri += '%';
        uri += kHex[byte >> 4];
        uri += kHex[byte & 15];
    }
    return uri;
}
