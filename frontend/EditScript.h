// The edit script of a line-by-line comparison, for --diff.
#pragma once

#include "frontend/LineTable.h"

#include <cstdint>
#include <vector>

enum class Edit : char { Keep, Remove, Add };

// The steps that turn a's lines into b's: the common head and tail kept, and between them the
// script of the O(NP) comparison of Wu, Manber and Myers exactly as dtl 1.20 composes it for the
// lines between (dtl::Diff, compose(), getSes()), so that a diff made from it is the one made
// from dtl's: the longer side walked as the second (a and b change places when a is not
// shorter), the search given up once 2,000,000 path points are held after a round and started
// again on what is left after the path found so far. Nothing of the lines is copied. Memory: 1
// byte a step; 4 bytes a line between the ends for the lines' hashes; 4 bytes a path point (at
// most the 2,000,000 and one round); one table of 4 bytes a diagonal, of which only the
// diagonals reached are touched; 8 bytes a point of the path found. Past about a thousand
// million lines the 4-byte numbers of the search take 8.
template <class Offset>
std::vector<Edit> EditScript(const LineTable<Offset>& a, const LineTable<Offset>& b);

// The same with the path held in Int (std::int32_t or std::int64_t); EditScript takes the
// narrow one whenever the lines fit.
template <class Int, class Offset>
std::vector<Edit> EditScriptIn(const LineTable<Offset>& a, const LineTable<Offset>& b);

// Within each run of changes, the removed lines first, as diff prints them.
void PutRemovalsFirst(std::vector<Edit>& script);
