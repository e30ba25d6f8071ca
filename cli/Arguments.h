// The program's arguments as UTF-8 text, as the user typed them into the shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// On POSIX argv as it is (the shell expanded wildcards already). On Windows the wide command
// line, in UTF-8, with each argument whose last name holds * or ? replaced by the names it
// matches, as Windows programs do it themselves (an argument that matches nothing stays).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Whether name matches pattern: * any run of characters, ? one character, letters A-Z without
// case, as Windows matches names.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The argument's matches, sorted, each with the folder part as written; the argument itself when
// its last name holds no wildcard or nothing matches.
std::vector<std::string> ExpandWildcards(const std::string& argument);
