/*
 * Turns a file: URI into a normalized local path. PathOfUri cuts off the scheme, query, fragment
 * and host before it decodes percent escapes, so an escaped # (%23) stays part of the file name
 * instead of ending the path. On Windows the decoded path is then reshaped into a drive or share
 * path.
 */
#include "lsp/FileUri.h"

#include "bytes/Ascii.h"
#include "fileio/PathInfo.h"
#include "lsp/InvalidParams.h"

namespace {

// Gives -1 for a byte that is no hex digit, which PathOfUri tests before it combines two values.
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

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "/z:/src" is drive Z's folder src on Windows; a host other than this machine names a share.
void MakeWindowsPath(std::string& path, std::string_view host) {
    // With host "server", "/share/a" becomes "//server/share/a".
    if (!host.empty()) {
        path.insert(path.begin(), host.begin(), host.end());
        path.insert(0, 2, '/');
        return;
    }
    // The path is already decoded, so a drive written as "/c%3A/src" is recognized too.
    if (path.size() >= 3 && path[0] == '/' && IsLetter(path[1]) && path[2] == ':') path.erase(0, 1);
    if (path.size() == 2) path += '/'; // "file:///c:" is the root of drive C
}

} // namespace

std::optional<std::string> PathOfUri(std::string_view uri) {
    if (uri.size() < 5 || !SameNoCase(uri.substr(0, 5), "file:")) return std::nullopt;
    std::string_view rest = uri.substr(5);
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string_view host;
    if (rest.starts_with("//")) {
        // The authority: empty or "localhost" is this machine; any other host is not, except
        // on Windows, where it is the server of a share.
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        host = rest.substr(0, slash);
        if (SameNoCase(host, "localhost")) host = {};
        if (!host.empty() && !kWindows) return std::nullopt;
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
        // Both digits must lie within the path, so "%2" at its end is refused.
        if (i + 2 >= rest.size() || HexValue(rest[i + 1]) < 0 || HexValue(rest[i + 2]) < 0)
            throw InvalidParams("the URI " + std::string(uri) +
                                " has a % that is not followed by two hex digits");
        // "%20" gives 2 * 16 + 0 = 32, a space. Escapes yield single bytes, so "%C3%A9" builds one
        // two-byte UTF-8 character.
        const char byte = static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
        if (byte == '\0')
            throw InvalidParams("the URI " + std::string(uri) +
                                " holds %00, a NUL byte, which no file name can hold");
        path += byte;
        i += 2;
    }
    if (kWindows) MakeWindowsPath(path, host);
    // Works on the text alone: the disk is not consulted and symbolic links are not followed.
    return Utf8Path(FsPath(path).lexically_normal());
}
