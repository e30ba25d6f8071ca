// Format of a large document in the real editor, beside the engine's own time for the same
// pass and the editor's own cost of taking the text out and putting it back (get-text plus
// set-text of the same document); and a Format that changes nothing (the document already
// formatted), which writes nothing to the editor; and two passes at once, the machine's room for
// the overlap a large Format relies on; and the window's Format with its structure report from
// the same pass, against a second walk over the result. Each at 100,000 and 200,000 lines.
//
// Run: QT_QPA_PLATFORM=offscreen build/bin/editor_bench; the ratio of the Format with its
// structure report to its yardstick is printed at the end. Read it from interleaved repetitions:
//   build/bin/editor_bench --benchmark_filter='WithStructureReport|TakesThe|EngineFormatText'
//     --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include "bench/RatioReporter.h"
#include "editor/BackgroundFormat.h"
#include "editor/SciCommands.h"
#include "editor/SciOps.h"
#include "editor/SciSetup.h"
#include "format/Format.h"
#include "format/Structure.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// A badly indented PowerBASIC program of `lines` CR LF lines: procedures with nested blocks,
// comments and blank runs.
std::string MakeDocument(int lines) {
    static const char* const kProcedure[] = {
        "FUNCTION Calc{n}(BYVAL a AS LONG) AS LONG",
        "      LOCAL i AS LONG, s AS STRING   '   running values",
        "DIM t(10) AS DOUBLE",
        "",
        "",
        "",
        "   FOR i = 1 TO a",
        "IF i MOD 2 = 0 THEN",
        "         s = s + STR$(i)",
        "  ELSEIF i = 3 THEN",
        "s = LEFT$(s, 4) + \"x\ty\"",
        "    ELSE",
        "      INCR t(i MOD 10)",
        "END IF",
        "  SELECT CASE i",
        "CASE 1, 2",
        "        PRINT \"one or two\"",
        "     CASE ELSE",
        "DO WHILE LEN(s) > 40",
        "  s = MID$(s, 2)",
        "LOOP",
        "   END SELECT",
        "NEXT i",
        "\tFUNCTION = a * 2 + _",
        "        LEN(s)",
        "END FUNCTION",
        "",
    };
    std::string doc;
    doc.reserve(static_cast<std::size_t>(lines) * 28);
    int made = 0;
    for (int proc = 0; made < lines; ++proc) {
        for (const char* line : kProcedure) {
            std::string text = line;
            if (const auto at = text.find("{n}"); at != std::string::npos)
                text.replace(at, 3, std::to_string(proc));
            doc += text;
            doc += "\r\n";
            if (++made == lines) break;
        }
    }
    return doc;
}

struct Editor {
    QWidget window;
    SciHandle sci;

    Editor() : sci(CreateSciControl(&window)) {
        WindowGeometry geometry;
        LoadSettings("/nonexistent-zorvane-folder/none.ini", "", AppSettings, geometry);
        LoadKeywords(ZORVANE_KEYWORDS);
        InitializeSci(sci);
        SetSciFont(sci);
    }
    void Reset(const std::string& document) {
        SCI_SetText(sci, document);
        SCI_EmptyUndoBuffer(sci);
    }
};

const std::string& Document(int lines) {
    static std::map<int, std::string> documents;
    auto& document = documents[lines];
    if (document.empty()) document = MakeDocument(lines);
    return document;
}

const std::string& FormattedDocument(int lines) {
    static std::map<int, std::string> documents;
    auto& document = documents[lines];
    if (document.empty()) document = FormatDocument(Document(lines), FormatOptions{});
    return document;
}

void Count(benchmark::State& state, const std::string& document) {
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.size()));
    state.counters["lines"] = static_cast<double>(state.range(0));
}

Editor& TheEditor() {
    static Editor editor;
    return editor;
}

// The command run on the editor holding document, afresh for every iteration.
template <class Command>
void RunInEditor(benchmark::State& state, const std::string& document, Command command) {
    Editor& editor = TheEditor();
    for (auto _ : state) {
        state.PauseTiming();
        editor.Reset(document);
        state.ResumeTiming();
        command(editor.sci);
    }
    Count(state, document);
}

void FormatInEditor(benchmark::State& state, const std::string& document) {
    RunInEditor(state, document, [](auto sci) { SciFormat(sci); });
}

void BM_EditorFormat(benchmark::State& state) {
    FormatInEditor(state, Document(static_cast<int>(state.range(0))));
}

// The window's whole-document Format as a user starts it: the pass, the write back and the
// structure report of the result.
void BM_EditorFormatWithStructureReport(benchmark::State& state) {
    RunInEditor(state, Document(static_cast<int>(state.range(0))),
                [](auto sci) { benchmark::DoNotOptimize(SciFormatReporting(sci)); });
}

// The yardstick of the one above: the report made by a second walk of the rules over the result,
// as the window once made it.
void BM_EditorFormatThenReadReport(benchmark::State& state) {
    RunInEditor(state, Document(static_cast<int>(state.range(0))), [](auto sci) {
        SciFormat(sci);
        benchmark::DoNotOptimize(ReportStructure(SCI_GetTextView(sci)));
    });
}

// The document is formatted already: nothing is written to the editor.
void BM_EditorFormatNoChange(benchmark::State& state) {
    FormatInEditor(state, FormattedDocument(static_cast<int>(state.range(0))));
}

void BM_EditorGetSetText(benchmark::State& state) {
    Editor& editor = TheEditor();
    const std::string& document = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        editor.Reset(document);
        state.ResumeTiming();
        const std::string text = SCI_GetText(editor.sci);
        SCI_SetText(editor.sci, text);
        benchmark::DoNotOptimize(text.data());
    }
    Count(state, document);
}

// The engine's share of BM_EditorFormat: the same pass on the same bytes, outside the editor.
void BM_EngineFormatText(benchmark::State& state) {
    const std::string& document = Document(static_cast<int>(state.range(0)));
    FormatOptions options;
    for (auto _ : state) {
        std::string out =
            FormatText(document, options, FormatMode::Document, DocumentLineEnding(document));
        benchmark::DoNotOptimize(out.data());
    }
    Count(state, document);
}

// The same pass on a worker thread over a copy of the text, its pieces taken on this thread:
// what a large whole-document Format pays before it writes anything.
void BM_EngineBesideEditor(benchmark::State& state) {
    const std::string& document = Document(static_cast<int>(state.range(0)));
    FormatOptions options;
    for (auto _ : state) {
        BackgroundFormat pass(document, options, FormatMode::Document,
                              std::string(DocumentLineEnding(document)));
        while (const auto piece = pass.Next()) benchmark::DoNotOptimize(piece->data());
    }
    Count(state, document);
}

// Two passes at once, each on its own thread over its own copy: what this machine gives two
// threads that both work. At the engine's own time it runs them side by side; at twice that time
// they share one core's worth, and no Format that overlaps the editor's writes with the pass can
// come near the engine's own time there. Read BM_EditorFormat against it.
void BM_TwoPassesSideBySide(benchmark::State& state) {
    const std::string& document = Document(static_cast<int>(state.range(0)));
    const std::string other = document;
    FormatOptions options;
    const auto pass = [&options](const std::string& text) {
        std::string out = FormatText(text, options, FormatMode::Document, DocumentLineEnding(text));
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state) {
        std::jthread beside([&] { pass(other); });
        pass(document);
    }
    Count(state, document);
}

// The editor's own share of a Format that changes every line: the document emptied and the
// formatted text written in, as one undo step without notifications, with no pass at all. No
// Format of such a document can take less on the editor's thread.
void BM_EditorTakesTheFormattedText(benchmark::State& state) {
    Editor& editor = TheEditor();
    const std::string& document = Document(static_cast<int>(state.range(0)));
    const std::string& formatted = FormattedDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        editor.Reset(document);
        state.ResumeTiming();
        SciQuietEdit edit(editor.sci);
        edit.Replace(0, static_cast<sptr_t>(document.size()), {});
        edit.Append(formatted);
    }
    Count(state, document);
}

// Every benchmark at both sizes, in milliseconds of wall time.
// With --benchmark_repetitions, "min" is the best of the repetitions: on a machine shared with
// other work it is the figure least disturbed by it.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_EditorFormat)->Apply(Sizes);
BENCHMARK(BM_EditorFormatWithStructureReport)->Apply(Sizes);
BENCHMARK(BM_EditorFormatThenReadReport)->Apply(Sizes);
BENCHMARK(BM_EngineFormatText)->Apply(Sizes);
BENCHMARK(BM_EngineBesideEditor)->Apply(Sizes);
BENCHMARK(BM_TwoPassesSideBySide)->Apply(Sizes);
BENCHMARK(BM_EditorFormatNoChange)->Apply(Sizes);
BENCHMARK(BM_EditorGetSetText)->Apply(Sizes);
BENCHMARK(BM_EditorTakesTheFormattedText)->Apply(Sizes);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The window's Format as a user starts it, against the editor's own cost of taking the
    // text plus one engine pass.
    std::vector<Ratio> ratios;
    for (const char* size : {"/100000", "/200000"})
        ratios.push_back({std::string("BM_EditorFormatWithStructureReport") + size,
                          {std::string("BM_EditorTakesTheFormattedText") + size,
                           std::string("BM_EngineFormatText") + size}});
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
