// Whether two rule states lead the rest of a text through the rules alike: the test of a walk
// taken up again after a change (StructureCheckpoints.h) that it has come back into step.
#pragma once

#include <cstddef>

#include "format/FormatState.h"

// Whether state a, standing at the line that starts at byte aAt of its text, and state b at
// byte bAt of its own, walk the same bytes after those places alike. Every field of FormatState
// is compared but the scratch buffers of test texts (of the last line, its one use after it is
// whether that line was continued, which continued holds): a field added to FormatState must be
// added here too. Byte positions are compared relative to where each state stands.
bool SameRuleState(const FormatState& a, std::size_t aAt, const FormatState& b, std::size_t bAt);
