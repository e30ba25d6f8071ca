#include "lsp/ParallelEdits.h"

#include "lsp/EditsJson.h"
#include "lsp/Parallel.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// About this many bytes of the old text to a part, so that the JSON of the parts made and not
// yet written stays small beside the texts.
constexpr std::size_t kPartBytes = std::size_t{128} << 10;
// Non-blank lines tried past a cut's place for one that is the same in both texts.
constexpr int kCutTries = 4096;

// count - 1 places cutting text[from, to) into stretches of about the same size, each at a line
// start, with from and to around them.
std::vector<std::size_t> Stretches(std::string_view text, std::size_t from, std::size_t to,
                                   std::size_t count) {
    std::vector<std::size_t> bounds{from};
    for (std::size_t k = 1; k < count; ++k) {
        std::size_t at = std::max(from + (to - from) / count * k, bounds.back());
        if (at > from && at < to && text[at - 1] != '\n') {
            const void* lf = std::memchr(text.data() + at, '\n', to - at);
            at = lf ? std::size_t(static_cast<const char*>(lf) - text.data()) + 1 : to;
        }
        bounds.push_back(std::min(at, to));
    }
    bounds.push_back(to);
    return bounds;
}

// The first non-blank line of text[at, to) at or after at, skipping skip of them first; to when
// there are not so many.
std::size_t NonBlankAt(std::string_view text, std::size_t at, std::size_t to, std::size_t skip) {
    const std::string_view within = text.substr(0, to);
    while (at < to) {
        const std::string_view line = LineStartingAt(within, at);
        if (!IsBlankLine(line)) {
            if (skip == 0) return at;
            --skip;
        }
        at += line.size();
    }
    return to;
}

struct Cut {
    std::size_t before = 0, after = 0;
    bool found = false;
};

struct Part {
    std::size_t edits = 0;
    std::size_t jsonBytes = 0; // each edit's JSON and the comma or bracket after it
};

} // namespace

std::optional<std::vector<LineEditMiddle>> PairedParts(std::string_view before,
                                                       std::string_view after, std::size_t parts) {
    const LineEditMiddle middle = FindLineEditMiddle(before, after);
    parts = std::max<std::size_t>(parts, 1);
    const std::vector<std::size_t> boundsA = Stretches(before, middle.head, middle.aEnd, parts);
    const std::vector<std::size_t> boundsB = Stretches(after, middle.headB, middle.bEnd, parts);
    // The non-blank lines of each stretch of both, counted at once.
    std::vector<std::size_t> counts(2 * parts);
    ParallelFor(2 * parts, [&](std::size_t k) {
        counts[k] = k < parts ? NonBlankLines(before, boundsA[k], boundsA[k + 1])
                              : NonBlankLines(after, boundsB[k - parts], boundsB[k - parts + 1]);
    });
    std::vector<std::size_t> firstA(parts + 1, 0), firstB(parts + 1, 0);
    std::partial_sum(counts.begin(), counts.begin() + std::ptrdiff_t(parts), firstA.begin() + 1);
    std::partial_sum(counts.begin() + std::ptrdiff_t(parts), counts.end(), firstB.begin() + 1);
    if (firstA.back() != firstB.back()) return std::nullopt;

    // A cut near the start of each stretch of the old text: its first non-blank line, the n-th
    // of the middle, pairs with the n-th of the new one; if the two differ, the next pair is
    // tried, up to kCutTries of them.
    std::vector<Cut> cuts(parts);
    ParallelFor(parts - 1, [&](std::size_t k) {
        const std::size_t n = firstA[k + 1];
        if (n == firstA.back()) return;
        std::size_t a = NonBlankAt(before, boundsA[k + 1], middle.aEnd, 0);
        const std::size_t q = static_cast<std::size_t>(
            std::upper_bound(firstB.begin(), firstB.end(), n) - firstB.begin() - 1);
        std::size_t b = NonBlankAt(after, boundsB[q], middle.bEnd, n - firstB[q]);
        const std::string_view inA = before.substr(0, middle.aEnd);
        const std::string_view inB = after.substr(0, middle.bEnd);
        for (int tries = 0; tries < kCutTries && a < middle.aEnd && b < middle.bEnd; ++tries) {
            const std::string_view lineA = LineStartingAt(inA, a), lineB = LineStartingAt(inB, b);
            if (lineA == lineB) {
                cuts[k] = {a, b, true};
                return;
            }
            a = NonBlankAt(before, a + lineA.size(), middle.aEnd, 0);
            b = NonBlankAt(after, b + lineB.size(), middle.bEnd, 0);
        }
    });
    std::vector<LineEditMiddle> made;
    LineEditMiddle part = middle;
    for (const Cut& cut : cuts) {
        // A cut found by trying on may fall at or before the one before it.
        if (!cut.found || cut.before <= part.head) continue;
        made.push_back({part.head, part.headB, cut.before, cut.after});
        part.head = cut.before;
        part.headB = cut.after;
    }
    made.push_back(part);
    return made;
}

void EditsJsonInParts(std::string_view before, std::string_view after, const Mapper& mapper,
                      const std::function<void(std::size_t)>& size,
                      const std::function<void(std::string_view)>& sink) {
    const auto parts =
        PairedParts(before, after, std::max(WorkerCount(), before.size() / kPartBytes));
    if (!parts) {
        // One edit: nothing to split.
        size(EditsJsonSize(before, after, mapper));
        return EditsJsonTo(before, after, mapper, sink);
    }
    // The edits are found twice, for the size and for the text, rather than held: the threads
    // make the second time cheap, and the texts are large already.
    std::vector<Part> found(parts->size());
    ParallelFor(parts->size(), [&](std::size_t k) {
        Part& part = found[k];
        EditPositions positions(mapper, (*parts)[k].head);
        std::string scratch;
        ForEachPairedLineEdit(before, after, (*parts)[k], [&](const LineEditView& edit) {
            ++part.edits;
            part.jsonBytes += EditJsonSize(edit, positions, scratch) + 1;
        });
    });
    std::size_t bytes = 1;
    for (const Part& part : found) bytes += part.jsonBytes;
    size(bytes == 1 ? 2 : bytes);

    const auto first =
        std::find_if(found.begin(), found.end(), [](const Part& part) { return part.edits > 0; });
    const std::size_t firstPart = static_cast<std::size_t>(first - found.begin());
    ParallelInOrder(
        parts->size(), 2 * WorkerCount(),
        [&](std::size_t k, std::string& out) {
            out.reserve(found[k].jsonBytes + 2);
            if (k == 0) out += '[';
            EditPositions positions(mapper, (*parts)[k].head);
            bool comma = k > firstPart;
            ForEachPairedLineEdit(before, after, (*parts)[k], [&](const LineEditView& edit) {
                if (comma) out += ',';
                comma = true;
                AppendEditJson(out, edit, positions);
            });
            if (k + 1 == found.size()) out += ']';
        },
        [&](std::string& piece) { sink(piece); });
}
