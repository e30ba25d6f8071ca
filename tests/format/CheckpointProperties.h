// The structure report kept through changes (StructureCheckpoints) is the report made from
// scratch, for a piece of a text taken out and put back. Shared by the engine tests and the fuzz
// target, so it uses no test framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/Structure.h"
#include "format/StructureCheckpoints.h"

namespace properties {

inline std::string ShownReports(const std::vector<StructureReport>& reports) {
    std::string shown;
    for (const StructureReport& r : reports)
        shown += std::to_string(r.line) + ": " + ReportMessage(r) + "\n";
    return shown;
}

// text without the bytes [begin, end) drawn from seed, walked with checkpoints every few lines,
// then the piece put back and taken out again: after each change the kept report is the report
// of the text as it then stands.
inline std::string CheckKeptReportThroughChanges(std::string_view text,
                                                 const FormatOptions& options, std::uint32_t seed) {
    const std::size_t begin = text.empty() ? 0 : seed % (text.size() + 1);
    const std::size_t end =
        begin + (seed / 7) % (std::min<std::size_t>(text.size() - begin, 200) + 1);
    std::string now = std::string(text.substr(0, begin)) + std::string(text.substr(end));
    StructureCheckpoints kept(now, options, 1 + seed % 5);
    const auto check = [&](const char* what) -> std::string {
        const std::string made = ShownReports(kept.Reports()),
                          anew = ShownReports(ReportStructure(now));
        if (made == anew) return "";
        return std::string(what) + " at bytes " + std::to_string(begin) + " to " +
               std::to_string(end) + ": kept\n" + made + "from scratch\n" + anew;
    };
    if (auto error = check("walked"); !error.empty()) return error;
    const std::string_view piece = text.substr(begin, end - begin);
    TextChange change = ChangeOf(now, begin, begin, piece.size());
    now.insert(begin, piece);
    kept.Update(now, change);
    if (auto error = check("put back"); !error.empty()) return error;
    change = ChangeOf(now, begin, end, 0);
    now.erase(begin, end - begin);
    kept.Update(now, change);
    return check("taken out");
}

} // namespace properties
