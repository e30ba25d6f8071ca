/*
 * Splits both texts into lines, computes the edit script between them and feeds the lines of after
 * to a DiffWriter, which hands the diff to sink in pieces; UnifiedDiff gathers those pieces into
 * one string.
 */
#include "cli/UnifiedDiff.h"

#include "frontend/EditScript.h"
#include "frontend/LineTable.h"

namespace {

template <class Offset>
bool DiffTo(std::string_view path, std::string_view before, std::string_view after,
            const FormatSink& sink) {
    const LineTable<Offset> a(before);
    const LineTable<Offset> b(after);
    auto script = EditScript(a, b);
    PutRemovalsFirst(script);
    DiffWriter out(path, before, script, sink);
    for (std::size_t line = 0; line < b.size(); ++line)
        if (!out.Line(b[line])) return false;
    return out.Finish();
}

} // namespace

bool UnifiedDiffTo(std::string_view path, std::string_view before, std::string_view after,
                   const FormatSink& sink) {
    if (before == after) return true;
    // One text too large for 32-bit offsets moves both to 64 bits, since DiffTo builds its two
    // tables with the same Offset.
    if (LineTable<std::uint32_t>::Holds(before) && LineTable<std::uint32_t>::Holds(after))
        return DiffTo<std::uint32_t>(path, before, after, sink);
    return DiffTo<std::uint64_t>(path, before, after, sink);
}

std::string UnifiedDiff(std::string_view path, std::string_view before, std::string_view after) {
    std::string out;
    UnifiedDiffTo(path, before, after, [&](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}
