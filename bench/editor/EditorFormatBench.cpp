// Format of a large document in the real editor, beside the editor's own cost of taking the
// text out and putting it back (get-text plus set-text of the same document).
//
// Run: QT_QPA_PLATFORM=offscreen build/bin/editor_bench
#include "editor/SciCommands.h"
#include "editor/SciOps.h"
#include "editor/SciSetup.h"
#include "format/Format.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kLines = 200'000;

// A badly indented PowerBASIC program of about kLines CR LF lines: procedures with nested
// blocks, comments and blank runs.
std::string MakeDocument() {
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
    doc.reserve(static_cast<std::size_t>(kLines) * 28);
    int lines = 0;
    for (int proc = 0; lines < kLines; ++proc) {
        for (const char* line : kProcedure) {
            std::string text = line;
            if (const auto at = text.find("{n}"); at != std::string::npos)
                text.replace(at, 3, std::to_string(proc));
            doc += text;
            doc += "\r\n";
            if (++lines == kLines) break;
        }
    }
    return doc;
}

struct Editor {
    QWidget window;
    SciHandle sci;
    std::string document = MakeDocument();

    Editor() : sci(CreateSciControl(&window)) {
        WindowGeometry geometry;
        LoadSettings("/nonexistent-zorvane-folder/none.ini", "", AppSettings, geometry);
        LoadKeywords(ZORVANE_KEYWORDS);
        InitializeSci(sci);
        SetSciFont(sci);
    }
    void Reset() {
        SCI_SetText(sci, document);
        SCI_EmptyUndoBuffer(sci);
    }
};

Editor& TheEditor() {
    static Editor editor;
    return editor;
}

void BM_EditorFormat(benchmark::State& state) {
    Editor& editor = TheEditor();
    for (auto _ : state) {
        state.PauseTiming();
        editor.Reset();
        state.ResumeTiming();
        SciFormat(editor.sci);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(editor.document.size()));
    state.counters["lines"] = kLines;
}

void BM_EditorGetSetText(benchmark::State& state) {
    Editor& editor = TheEditor();
    for (auto _ : state) {
        state.PauseTiming();
        editor.Reset();
        state.ResumeTiming();
        const std::string text = SCI_GetText(editor.sci);
        SCI_SetText(editor.sci, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(editor.document.size()));
    state.counters["lines"] = kLines;
}

// The engine's share of BM_EditorFormat: the same pass on the same bytes, outside the editor.
void BM_EngineFormatText(benchmark::State& state) {
    Editor& editor = TheEditor();
    FormatOptions options;
    for (auto _ : state) {
        std::string out = FormatText(editor.document, options, FormatMode::Document,
                                     DocumentLineEnding(editor.document));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(editor.document.size()));
}

BENCHMARK(BM_EditorFormat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditorGetSetText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineFormatText)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
