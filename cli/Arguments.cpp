/*
 * Expands a wildcard in the last name of an argument by listing its folder and matching each
 * entry's name. Matching works on UTF-8 bytes but steps over whole characters for * and ?.
 */
#include "cli/Arguments.h"

#include "bytes/Ascii.h"
#include "bytes/Utf8.h"
#include "fileio/PathInfo.h"

#include <algorithm>

namespace {

// The length of the character at text[i]: a whole UTF-8 sequence, or one byte.
std::size_t CharacterAt(std::string_view text, std::size_t i) {
    // Utf8Length gives 0 for malformed bytes; the minimum of 1 keeps the match moving forward.
    return std::max<std::size_t>(1, Utf8Length(text, i));
}

} // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    // The classic back-tracking match: the last * seen takes one character more on a mismatch.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharacterAt(name, n);
        } else if (p < pattern.size() && LowerAscii(pattern[p]) == LowerAscii(name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // For *.bas and a.b.bas, .b matches from 1, then a fails against the second dot; the *
            // grows until .bas matches from 3.
            p = starP;
            starN += CharacterAt(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> ExpandWildcards(const std::string& argument) {
    const std::string folder = FolderOf(argument);
    const std::string pattern = argument.substr(folder.size());
    // An argument starting with - is passed on unexpanded, even with a wildcard in it.
    if (pattern.find_first_of("*?") == std::string::npos || argument.starts_with('-'))
        return {argument};
    std::vector<FolderEntry> entries;
    ListFolder(folder.empty() ? "." : folder, entries);
    std::vector<std::string> matches;
    for (const FolderEntry& entry : entries)
        if (MatchesWildcard(pattern, entry.name)) matches.push_back(folder + entry.name);
    if (matches.empty()) return {argument};
    // Makes the result independent of the order ListFolder gives.
    std::sort(matches.begin(), matches.end());
    return matches;
}
