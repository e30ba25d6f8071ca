// Quote and UnQuote of 100,000 selected lines in the real editor: a dozen direct calls and one
// undo step per line. And of one line of 100 MB, beside the selection of that line before them:
// selecting it has the component lay the whole line out, which is where the time goes.
#include "editor/SciBlockComment.h"
#include "editor/SciOps.h"
#include "editor/SciSetup.h"

#include <QWidget>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLines = 100'000;
constexpr std::size_t kLongLine = 100u << 20;

std::string Lines() {
    std::string text;
    for (int i = 0; i < kLines; ++i)
        text += i % 10 == 9 ? "\r\n" : "    x = x + " + std::to_string(i) + "   ' step\r\n";
    return text;
}

std::string LongLine() {
    return "   x = \"" + std::string(kLongLine, 'a') + "\"";
}

void Run(benchmark::State& state, void (*command)(SciHandle), bool quotedFirst,
         const std::string& text) {
    QWidget window;
    SciHandle sci = CreateSciControl(&window);
    InitializeSci(sci);
    for (auto _ : state) {
        state.PauseTiming();
        SCI_SetText(sci, text);
        if (quotedFirst) {
            SCI_SetSel(sci, 0, SCI_GetLength(sci));
            SCI_BlockComment(sci);
        }
        SCI_EmptyUndoBuffer(sci);
        SCI_SetSel(sci, 0, SCI_GetLength(sci));
        state.ResumeTiming();
        command(sci);
    }
}

void Quote100kLines(benchmark::State& state) {
    Run(state, SCI_BlockComment, false, Lines());
    state.counters["lines"] = kLines;
}
BENCHMARK(Quote100kLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void UnQuote100kLines(benchmark::State& state) {
    Run(state, SCI_BlockUncomment, true, Lines());
    state.counters["lines"] = kLines;
}
BENCHMARK(UnQuote100kLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void SelectA100MbLine(benchmark::State& state) {
    QWidget window;
    SciHandle sci = CreateSciControl(&window);
    InitializeSci(sci);
    const std::string text = LongLine();
    for (auto _ : state) {
        state.PauseTiming();
        SCI_SetText(sci, text);
        state.ResumeTiming();
        SCI_SetSel(sci, 0, SCI_GetLength(sci));
    }
}
BENCHMARK(SelectA100MbLine)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void QuoteA100MbLine(benchmark::State& state) {
    Run(state, SCI_BlockComment, false, LongLine());
}
BENCHMARK(QuoteA100MbLine)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void UnQuoteA100MbLine(benchmark::State& state) {
    Run(state, SCI_BlockUncomment, true, LongLine());
}
BENCHMARK(UnQuoteA100MbLine)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
