// Format-off regions: the lines from "' zorvane-format: off" to "' zorvane-format: on" are written
// as they stand, while the rules still run over them.
#include <gtest/gtest.h>

#include "format/FormatOff.h"
#include "format/InContext.h"
#include "tests/format/FormatTestSupport.h"

namespace {

// A marker has to be the whole line: letter case and blanks around its words and colon don't
// matter, but code before it, a second apostrophe, trailing words, or REM without a blank after it
// give None.
TEST(FormatOff, Markers) {
    const std::pair<std::string_view, FormatOffMarker> cases[] = {
        {"' zorvane-format: off", FormatOffMarker::Off},
        {"'zorvane-format:off", FormatOffMarker::Off},
        {"'   Zorvane-Format  :  OFF", FormatOffMarker::Off},
        {"'\tzorvane-format:\ton\t", FormatOffMarker::On},
        {"REM zorvane-format: off", FormatOffMarker::Off},
        {"rem\tZORVANE-FORMAT: ON", FormatOffMarker::On},
        {"' zorvane-format: offset", FormatOffMarker::None},
        {"' zorvane-format: off now", FormatOffMarker::None},
        {"' zorvane-format off", FormatOffMarker::None},
        {"' zorvane format: off", FormatOffMarker::None},
        {"REMzorvane-format: off", FormatOffMarker::None},
        {"x = 1 ' zorvane-format: off", FormatOffMarker::None},
        {"'' zorvane-format: off", FormatOffMarker::None},
    };
    for (const auto& [line, marker] : cases) EXPECT_EQ(FindFormatOffMarker(line), marker) << line;
}

TEST(FormatOff, TheRegionIsWrittenByteForByte) {
    // TABs, indentation, blank lines with their blanks, a blank-line run, comment spacing.
    const auto region = Join({"   ' zorvane-format: off", "DATA\t1,   2   '  one", "  \t", "", "",
                              "        ! DB 1", "'   ZORVANE-FORMAT:ON   "});
    // The same region string stands in the expected text and the input, so any byte changed in it,
    // marker lines included, fails the test. The lines after it show formatting resume: x = 1 is
    // indented and two blank lines become one.
    VerifyFormat(Join({"SUB a", region, "   x = 1", "", "END SUB"}),
                 Join({"SUB a", region, "x = 1", "", "", "END SUB"}));
}

TEST(FormatOff, CodeAfterTheRegionIsIndentedAsIfTheRegionHadBeenFormatted) {
    // SUB, IF and FOR leave the level at 3 when the region ends, so y = i gets 9 spaces, NEXT 6
    // and END IF 3.
    VerifyFormat(
        Join({"SUB a", "' zorvane-format: off", "IF x THEN", "  FOR i = 1 TO 3",
              "' zorvane-format: on", "         y = i", "      NEXT", "   END IF", "END SUB"}),
        Join({"SUB a", "' zorvane-format: off", "IF x THEN", "  FOR i = 1 TO 3",
              "' zorvane-format: on", "y = i", "NEXT", "END IF", "END SUB"}));
}

TEST(FormatOff, AnUnclosedRegionRunsToTheEnd) {
    const auto tail = Join({"REM zorvane-format: off", "x=1  '  a", "  ", "END SUB  "});
    // The line above the marker is still formatted, while END SUB keeps its trailing blanks.
    VerifyFormat(Join({"SUB a", "   y = 1 ' b", tail}), Join({"SUB a", "y = 1 'b", tail}));
}

TEST(FormatOff, BlankLinesBeforeTheRegionAreManagedAsEver) {
    VerifyFormat(Join({"x = 1", "", "' zorvane-format: off", "' zorvane-format: on"}),
                 Join({"x = 1", "", "", "", "' zorvane-format: off", "' zorvane-format: on"}));
}

TEST(FormatOff, ARangeInContextInsideARegionStaysAsItIs) {
    const auto document =
        Join({"SUB a", "' zorvane-format: off", "x=1", "' zorvane-format: on", "y=1", "END SUB"});
    // The range starts below the off marker, so the marker is found only by reading the document
    // before begin.
    const std::size_t begin = document.find("x=1");
    // The 3 is the length of y=1, which puts end just past it.
    const std::size_t end = document.find("y=1") + 3;
    // Only the range comes back; y=1 is indented by the SUB above it.
    EXPECT_EQ(Join({"x=1", "' zorvane-format: on", "   y=1"}),
              FormatRangeInContext(document, begin, end, {}));
}

} // namespace
