// The pieces of a line-by-line comparison of two texts that --diff and the language server share.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Lines with their own line breaks; a text ending in a break has no empty line after it.
std::vector<std::string_view> SplitKeepingBreaks(std::string_view text);

struct CommonEnds {
    std::size_t head = 0;
    std::size_t tail = 0;
};
// How many lines a and b share at their start (head) and, after that, at their end (tail).
// Lines is a vector of them or a LineTable.
template <class Lines> CommonEnds FindCommonEnds(const Lines& a, const Lines& b) {
    CommonEnds ends;
    while (ends.head < a.size() && ends.head < b.size() && a[ends.head] == b[ends.head])
        ++ends.head;
    while (ends.tail < a.size() - ends.head && ends.tail < b.size() - ends.head &&
           a[a.size() - 1 - ends.tail] == b[b.size() - 1 - ends.tail])
        ++ends.tail;
    return ends;
}
