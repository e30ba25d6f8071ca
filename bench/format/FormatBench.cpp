// Throughput of the whole-document Format pass on a generated million-line program, beside a
// baseline that does only the unavoidable work: split into lines, lower-case, join again.
#include "format/Format.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Builds one fixed program text once and hands it to two timed loops, the formatter and a plain
// split, lower-case and join, so both work on the same bytes. Each loop fetches the text before
// timing starts and reports its totals after the last iteration. The count is a multiple of the 40
// block lines, so the text holds 25,000 whole blocks and no block is cut off.
constexpr std::size_t kLines = 1'000'000;

// A mix of the block kinds, badly indented, with comments, continuations and blank-line runs.
constexpr std::array<std::string_view, 40> kBlock = {
    "' ---- block ----",
    "SUB Worker(BYVAL n AS LONG)",
    "LOCAL i AS LONG, total AS DOUBLE   '   running sum",
    "      FOR i = 1 TO n",
    "IF i MOD 3 = 0 THEN",
    "total = total + i",
    "   ELSEIF i MOD 5 = 0 THEN",
    "         total = total - i",
    "ELSE",
    "total = total * 1.0001",
    "END IF",
    "  NEXT i",
    "",
    "",
    "",
    "SELECT CASE n",
    "CASE 1",
    "  PRINT \"one\"",
    "CASE ELSE",
    "PRINT \"many: \" & STR$(n)   'count",
    "END SELECT",
    "IF total > 100 AND _",
    "   n < 10 THEN",
    "DO",
    "  DECR n",
    "LOOP UNTIL n = 0",
    "END IF",
    "IF n = 0 THEN EXIT SUB",
    "END SUB",
    "TYPE Rec",
    "  id AS LONG",
    "name AS STRING * 20",
    "END TYPE",
    "FUNCTION Twice(BYVAL x AS LONG) AS LONG",
    "   TRY",
    "FUNCTION = x * 2",
    "CATCH",
    "  FUNCTION = 0",
    "END TRY",
    "END FUNCTION",
};

// Built on the first call and kept for the process, so the returned reference stays valid.
const std::string& Document() {
    static const std::string document = [] {
        std::string text;
        text.reserve(kLines * 24);
        for (std::size_t i = 0; i < kLines; ++i) {
            text += kBlock[i % kBlock.size()];
            text += "\r\n";
        }
        return text;
    }();
    return document;
}

// For "A\r\nB" the lines are "a" and "b", joined as "a\r\nb". Text ending in a line break yields a
// last empty line, which brings that break back in the join.
std::string SplitLowerJoin(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (;;) {
        const auto lf = text.find('\n', begin);
        const auto end = lf == std::string_view::npos ? text.size() : lf;
        // The end > begin test keeps an empty first line from reading index -1.
        const auto lineEnd = (end > begin && text[end - 1] == '\r') ? end - 1 : end;
        std::string line(text.substr(begin, lineEnd - begin));
        // Only A to Z change, whatever the locale; other bytes pass through.
        std::transform(line.begin(), line.end(), line.begin(),
                       [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; });
        lines.push_back(std::move(line));
        if (lf == std::string_view::npos) break;
        begin = lf + 1;
    }
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += "\r\n";
        joined += lines[i];
    }
    return joined;
}

// Call after the timed loop, when the iteration count is final.
void Report(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLines));
}

void BM_FormatDocument(benchmark::State& state) {
    const std::string& text = Document();
    const FormatOptions options;
    for (auto _ : state) benchmark::DoNotOptimize(FormatDocument(text, options));
    Report(state);
}

void BM_SplitLowerJoinBaseline(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) benchmark::DoNotOptimize(SplitLowerJoin(text));
    Report(state);
}

} // namespace

// Without UseRealTime the rates rest on the main thread's CPU time, so work on other threads would
// not count.
BENCHMARK(BM_FormatDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitLowerJoinBaseline)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
