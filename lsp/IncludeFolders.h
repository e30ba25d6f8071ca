// Where #INCLUDE files are looked for after the including file's own folder: the IncludePath key
// of the project's .zorvane.ini and of the server's initializationOptions, folders separated by
// semicolons as in the compiler's /I.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The folders of a value: split at ';', blanks and quotes around each taken off, empty ones left
// out; a relative folder counts from base.
std::vector<std::string> SplitIncludePath(std::string_view value, const std::string& base);

// The IncludePath folders of the first .zorvane.ini from folder upwards; none when there is
// none or it cannot be read (the formatting requests report that).
std::vector<std::string> ProjectIncludeFolders(const std::string& folder);
