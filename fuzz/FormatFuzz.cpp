// The Format pass, whole document and selection, with options drawn from the input: it changes
// only white space, keeps each line's letters, strings and comments, and formatting the result
// again changes nothing; a range formatted in context is the same lines of a whole-document Format;
// the outline, its folding ranges and the structure report of the input and of the result agree,
// a Format's own structure report is the report of its result, and the report kept through a
// change is the report of the changed text; the level never goes below 0 and a stray opener or
// closer put into one procedure changes no line of another.
#include "fuzz/FuzzCheck.h"
#include "tests/format/CheckpointProperties.h"
#include "tests/format/FormatProperties.h"
#include "tests/format/LocalityProperties.h"
#include "tests/format/OutlineProperties.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const FormatRun run = DrawFormatRun(text);
    std::string once;
    try {
        once = FormatText(text, run.options, run.mode, run.eol);
    } catch (const std::length_error&) {
        return 0; // refused as too large: the caller reports it and the text stays
    }
    Require(properties::CheckFormatResult(text, once, run.options, run.mode, run.eol), "Format");
    Require(properties::CheckFormatIsStable(text, once, run.options, run.mode, run.eol),
            "Format twice");
    Require(properties::CheckInContextIsWholeDocument(text, run.options), "Format in context");
    Require(properties::CheckLevelNeverNegative(text, run.options), "Level never negative");
    Require(properties::CheckMisreadStaysInItsProcedure(
                text, static_cast<std::uint32_t>(size) * 31u + (size ? data[0] : 0u)),
            "A misread stays in its procedure");
    Require(properties::CheckOutlineMatchesStructure(text), "Outline and structure");
    Require(properties::CheckOutlineMatchesStructure(once), "Outline and structure of the result");
    if (run.mode == FormatMode::Document)
        Require(properties::CheckPassReportIsResultReport(text, run.options, run.eol),
                "Structure report of the pass");
    Require(properties::CheckKeptReportThroughChanges(text, run.options,
                                                      static_cast<std::uint32_t>(size) * 17u +
                                                          (size ? data[size / 2] : 0u)),
            "Structure report kept through a change");
    return 0;
}
