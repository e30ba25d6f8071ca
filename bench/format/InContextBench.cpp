// A range near the end of a million-line program formatted in context, beside a whole-document
// Format of the same program: the lines before the range run through the rules only, so the range
// costs less than the whole document (the target is at most 1.5 times as long).
//
// Run: build/bin/format_bench --benchmark_filter=InContext
#include "format/Format.h"
#include "format/InContext.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kLines = 1'000'000;

// Procedures with loops, a SELECT, a continued IF and a TYPE, indented anyhow.
constexpr std::array<std::string_view, 20> kProcedure = {
    "FUNCTION Sum(BYVAL n AS LONG) AS DOUBLE",
    "  LOCAL i AS LONG, s AS DOUBLE   '  total",
    "FOR i = 1 TO n",
    "     IF i MOD 2 = 0 AND _",
    "i > 3 THEN",
    "s = s + i",
    "  ELSE",
    "s = s - i : x = 1",
    "END IF",
    "NEXT",
    "SELECT CASE s",
    "CASE < 0",
    "  s = 0",
    "END SELECT",
    "FUNCTION = s",
    "END FUNCTION",
    "",
    "TYPE Point",
    "x AS LONG",
    "END TYPE",
};

struct Program {
    std::string text;
    std::size_t rangeBegin = 0; // start of the range's first line
    std::size_t rangeEnd = 0;   // end of its last line
};

// The range: 200 lines ending 100 lines before the end.
const Program& MillionLines() {
    static const Program program = [] {
        Program p;
        for (std::size_t i = 0; i < kLines; ++i) {
            if (i == kLines - 300) p.rangeBegin = p.text.size();
            if (i == kLines - 100) p.rangeEnd = p.text.size() - 2;
            p.text += kProcedure[i % kProcedure.size()];
            p.text += "\r\n";
        }
        return p;
    }();
    return program;
}

void BM_InContextWholeDocumentFormat(benchmark::State& state) {
    const Program& p = MillionLines();
    const FormatOptions options;
    for (auto _ : state) benchmark::DoNotOptimize(FormatDocument(p.text, options));
}

void BM_InContextRangeNearTheEnd(benchmark::State& state) {
    const Program& p = MillionLines();
    const FormatOptions options;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatRangeInContext(p.text, p.rangeBegin, p.rangeEnd, options));
}

} // namespace

BENCHMARK(BM_InContextWholeDocumentFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InContextRangeNearTheEnd)->Unit(benchmark::kMillisecond);
