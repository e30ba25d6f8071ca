// The file: URI of a local path, for the locations the server names on its own.
#pragma once

#include <string>
#include <string_view>

// "file:///p" with every byte outside the unreserved set and "/" percent-escaped; a Windows path
// ("C:\dir\f.inc") comes out as "file:///C:/dir/f.inc".
std::string UriOfPath(std::string_view path);
