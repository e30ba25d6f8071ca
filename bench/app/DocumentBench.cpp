// Open and Save As of a 50 MB document in the real window: the file read into the editor (with
// the first paint that follows), and the editor's text written atomically to a file. The ANSI
// document has bytes 0x80-0xFF on every line, so each of them crosses Windows-1252 both ways.
// EditorTakes50MB is the floor of Open50MB: the editor component taking the text as the open
// hands it over (UTF-8, already converted), with the same paint, and nothing else; the open's
// ratio to it is printed at the end. bench/app/open_bench.py times the open against SciTE.
#include "app/Document.h"
#include "app/MainWindow.h"
#include "editor/SciOps.h"
#include "fileio/TextEncoding.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

constexpr std::size_t kBytes = 50u << 20;

const std::string kPlainLines = "SUB Work(BYVAL n AS LONG)\r\n"
                                "   LOCAL s AS STRING   ' running text\r\n"
                                "   FOR i = 1 TO n: s = s + STR$(i): NEXT\r\n"
                                "END SUB\r\n\r\n";
// Every line holds bytes of 0x80-0x9F (quotation marks, euro, dashes) and of 0xA0-0xFF.
const std::string kAnsiLines = "SUB Work(BYVAL n AS LONG) ' \x93Gr\xF6\xDF\x65\x94\r\n"
                               "   LOCAL s AS STRING   ' \x80 \x85 \x96 caf\xE9\r\n"
                               "   FOR i = 1 TO n: s = s + \"\xAB\x92\xBB\": NEXT\r\n"
                               "END SUB ' \xA9 \x99 \x81\xFF\r\n\r\n";

struct BigDocument {
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/";
    std::string path = folder + "big.bas";
    explicit BigDocument(const std::string& lines) {
        QDir().mkpath(dir.filePath("files")); // where the start-up document is looked for
        std::string text;
        text.reserve(kBytes + lines.size());
        while (text.size() < kBytes) text += lines;
        std::ofstream(path, std::ios::binary) << text;
    }
};

std::unique_ptr<MainWindow> ShownWindow(const BigDocument& doc) {
    auto window = std::make_unique<MainWindow>(doc.folder + "zorvane.ini", doc.folder);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
    return window;
}

void Open50MB(benchmark::State& state, const std::string& lines) {
    BigDocument doc(lines);
    auto window = ShownWindow(doc);
    if (!window) return state.SkipWithError("the window was not shown");
    for (auto _ : state) {
        if (LoadFile(*window->document, doc.path)) state.SkipWithError("load failed");
        QCoreApplication::processEvents(); // the repaint of the new text
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void EditorTakes50MB(benchmark::State& state, const std::string& lines) {
    BigDocument doc(lines);
    auto window = ShownWindow(doc);
    if (!window) return state.SkipWithError("the window was not shown");
    std::string text;
    text.assign(std::istreambuf_iterator<char>(std::ifstream(doc.path, std::ios::binary).rdbuf()),
                {});
    if (DetectEncoding(text).encoding == TextEncoding::Ansi) text = AnsiToUtf8(text);
    for (auto _ : state) {
        SCI_LoadText(window->hSci, text);
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void SaveAs50MB(benchmark::State& state, const std::string& lines) {
    BigDocument doc(lines);
    auto window = ShownWindow(doc);
    if (!window || LoadFile(*window->document, doc.path)) return state.SkipWithError("no document");
    const std::string copy = doc.folder + "copy.bas";
    for (auto _ : state) {
        if (SaveFile(*window->document, copy)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

// Each of the two for the plain and the ANSI document: Open50MB/plain, Open50MB/ansi, ...
const int kRegistered = [] {
    using Run = void (*)(benchmark::State&, const std::string&);
    const std::pair<const char*, Run> runs[] = {
        {"Open50MB", Open50MB}, {"EditorTakes50MB", EditorTakes50MB}, {"SaveAs50MB", SaveAs50MB}};
    const std::pair<const char*, const std::string*> documents[] = {{"plain", &kPlainLines},
                                                                    {"ansi", &kAnsiLines}};
    for (const auto& [name, run] : runs)
        for (const auto& [kind, lines] : documents)
            benchmark::RegisterBenchmark((std::string(name) + "/" + kind).c_str(), run, *lines)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(5);
    return 0;
}();

} // namespace
