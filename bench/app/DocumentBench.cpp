// Open and Save As of a 50 MB document in the real window: the file read into the editor (with
// the first paint that follows), and the editor's bytes written atomically to a file.
#include "app/Document.h"
#include "app/MainWindow.h"
#include "editor/SciOps.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace {

constexpr std::size_t kBytes = 50u << 20;

struct BigDocument {
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/";
    std::string path = folder + "big.bas";
    BigDocument() {
        QDir().mkpath(dir.filePath("files")); // where the start-up document is looked for
        static const std::string kLines = "SUB Work(BYVAL n AS LONG)\r\n"
                                          "   LOCAL s AS STRING   ' running text\r\n"
                                          "   FOR i = 1 TO n: s = s + STR$(i): NEXT\r\n"
                                          "END SUB\r\n\r\n";
        std::string text;
        text.reserve(kBytes + kLines.size());
        while (text.size() < kBytes) text += kLines;
        std::ofstream(path, std::ios::binary) << text;
    }
};

std::unique_ptr<MainWindow> ShownWindow(const BigDocument& doc) {
    auto window = std::make_unique<MainWindow>(doc.folder + "zorvane.ini", doc.folder);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
    return window;
}

void Open50MB(benchmark::State& state) {
    BigDocument doc;
    auto window = ShownWindow(doc);
    if (!window) return state.SkipWithError("the window was not shown");
    for (auto _ : state) {
        if (LoadFile(*window->document, doc.path)) state.SkipWithError("load failed");
        QCoreApplication::processEvents(); // the repaint of the new text
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SCI_GetLength(window->hSci));
}
BENCHMARK(Open50MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void SaveAs50MB(benchmark::State& state) {
    BigDocument doc;
    auto window = ShownWindow(doc);
    if (!window || LoadFile(*window->document, doc.path)) return state.SkipWithError("no document");
    const std::string copy = doc.folder + "copy.bas";
    for (auto _ : state) {
        if (SaveFile(*window->document, copy)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SCI_GetLength(window->hSci));
}
BENCHMARK(SaveAs50MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
