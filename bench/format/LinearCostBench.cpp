// The cost of a Format pass grows with its text and no faster: the same shapes of source at 1, 10
// and 100 times the size take the same time per MB. The shapes are the deep ones: 100,000 IF
// blocks nested one inside the other, and one IF statement continued over 10,000 lines (whose
// end text is looked for ahead of its first line).
//
// The nested blocks are formatted with an indent size of 0: with indentation the result itself
// grows with the square of the depth (100,000 levels would be 30 GB, which the pass refuses), so
// only without it does the time say what the pass costs per byte.
//
// Run: build/bin/format_bench --benchmark_filter=PerMb
#include "format/Format.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out.append(piece);
    return out;
}

std::string NestedIfBlocks(std::size_t scale) {
    const std::size_t depth = 100'000 * scale;
    return Repeat("IF a THEN\r\n", depth) + Repeat("END IF\r\n", depth);
}

std::string ContinuedStatement(std::size_t scale) {
    const std::size_t lines = 10'000 * scale;
    return "IF a _\r\n" + Repeat("    AND b _\r\n", lines - 2) +
           "    AND c THEN\r\nx\r\nEND IF\r\n";
}

void Run(benchmark::State& state, const std::string& text, const FormatOptions& options) {
    for (auto _ : state) benchmark::DoNotOptimize(FormatDocument(text, options));
    const double mb = static_cast<double>(text.size()) / (1 << 20);
    state.counters["MB"] = mb;
    // Seconds per MB of source: the figure that stays flat when the cost is linear.
    state.counters["s_per_MB"] = benchmark::Counter(
        mb, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_NestedIfBlocksPerMb(benchmark::State& state) {
    FormatOptions options;
    options.IndentSize = 0;
    Run(state, NestedIfBlocks(static_cast<std::size_t>(state.range(0))), options);
}

void BM_ContinuedStatementPerMb(benchmark::State& state) {
    Run(state, ContinuedStatement(static_cast<std::size_t>(state.range(0))), FormatOptions{});
}

} // namespace

BENCHMARK(BM_NestedIfBlocksPerMb)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContinuedStatementPerMb)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
