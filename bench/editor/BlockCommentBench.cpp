// Quote and UnQuote of 100,000 selected lines in the real editor: a dozen direct calls and one
// undo step per line.
#include "editor/SciBlockComment.h"
#include "editor/SciOps.h"
#include "editor/SciSetup.h"

#include <QWidget>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLines = 100'000;

std::string Lines() {
    std::string text;
    for (int i = 0; i < kLines; ++i)
        text += i % 10 == 9 ? "\r\n" : "    x = x + " + std::to_string(i) + "   ' step\r\n";
    return text;
}

void Run(benchmark::State& state, void (*command)(SciHandle), bool quotedFirst) {
    QWidget window;
    SciHandle sci = CreateSciControl(&window);
    InitializeSci(sci);
    const std::string text = Lines();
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
    state.counters["lines"] = kLines;
}

void Quote100kLines(benchmark::State& state) {
    Run(state, SCI_BlockComment, false);
}
BENCHMARK(Quote100kLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void UnQuote100kLines(benchmark::State& state) {
    Run(state, SCI_BlockUncomment, true);
}
BENCHMARK(UnQuote100kLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
