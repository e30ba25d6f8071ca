#include "lsp/FileUri.h"

#include "bytes/Ascii.h"
#include "lsp/InvalidParams.h"

#include <filesystem>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

} // namespace

std::optional<std::string> PathOfUri(std::string_view uri) {
    if (uri.size() < 5 || !SameNoCase(uri.substr(0, 5), "file:")) return std::nullopt;
    std::string_view rest = uri.substr(5);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        // The authority: empty or "localhost" is this machine; any other host is not.
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !SameNoCase(host, "localhost")) return std::nullopt;
        if (slash == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/')) return std::nullopt;
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        if (i + 2 >= rest.size() || HexValue(rest[i + 1]) < 0 || HexValue(rest[i + 2]) < 0)
            throw InvalidParams("the URI " + std::string(uri) +
                                " has a % that is not followed by two hex digits");
        const char byte = static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
        if (byte == '\0')
            throw InvalidParams("the URI " + std::string(uri) +
                                " holds %00, a NUL byte, which no file name can hold");
        path += byte;
        i += 2;
    }
    return std::filesystem::path(path).lexically_normal().string();
}
