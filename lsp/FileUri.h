// The local path of a file: URI (RFC 8089).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The path of "file:///p", "file://localhost/p" or "file:/p": percent escapes decoded, query and
// fragment left off, "." and ".." segments resolved. Nothing for another scheme, another host or
// a relative path. Throws InvalidParams for a URI that names no file: a %00, which would cut the
// path short, or a percent sign without two hex digits.
std::optional<std::string> PathOfUri(std::string_view uri);
