// The pieces of a line-by-line comparison of two texts that --diff and the language server share.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Lines with their own line breaks; a text ending in a break has no empty line after it.
std::vector<std::string_view> SplitKeepingBreaks(std::string_view text);

// How many lines a and b share at their start (head) and, after that, at their end (tail).
struct CommonEnds {
    std::size_t head = 0;
    std::size_t tail = 0;
};
CommonEnds FindCommonEnds(const std::vector<std::string_view>& a,
                          const std::vector<std::string_view>& b);
