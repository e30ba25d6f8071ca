// What a keystroke costs in the window on a 100,000-line program, with the caret's place, the
// folds and the procedure list kept current, against the same keystroke in a bare editor of the
// same set-up (the yardstick); and what the window's own thread pays when the folds and the list
// are put in place after a pause, beside the outline's pass on the worker thread.
#include "app/MainWindow.h"
#include "app/OutlineWatcher.h"
#include "app/ProcedureList.h"
#include "editor/OutlineView.h"
#include "editor/SciFolds.h"
#include "editor/SciOps.h"
#include "editor/SciSetup.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace {

constexpr int kLines = 100'000;

// Procedures of ten lines with an IF and a FOR in each, a TYPE now and then.
const std::string& Program() {
    static const std::string text = [] {
        std::string t;
        int lines = 0;
        for (int i = 0; lines < kLines; ++i) {
            if (i % 20 == 0) {
                t += "TYPE Point" + std::to_string(i) + "\r\n   x AS LONG\r\nEND TYPE\r\n";
                lines += 3;
                continue;
            }
            t += "SUB Work" + std::to_string(i) +
                 "(BYVAL n AS LONG)\r\n"
                 "   LOCAL s AS STRING ' text\r\n"
                 "   FOR i = 1 TO n\r\n"
                 "      IF i MOD 2 THEN\r\n"
                 "         s = s + STR$(i)\r\n"
                 "      END IF\r\n"
                 "   NEXT\r\n"
                 "END SUB\r\n\r\n";
            lines += 9;
        }
        return t;
    }();
    return text;
}

struct Folder {
    QTemporaryDir dir;
    std::string path = dir.path().toStdString() + "/";
    Folder() {
        QDir().mkpath(dir.filePath("files"));
        std::ofstream(path + "files/sample.bas", std::ios::binary) << Program();
        std::ofstream(path + "zorvane.ini") << "[All]\nProcedureList= 1\n";
    }
};

// One keystroke and its undoing, each with the events it causes: a letter in a procedure's
// body in the middle of the text, then Backspace.
void TypeAndTakeBack(QWidget* editor) {
    QTest::keyClick(editor, Qt::Key_X);
    QCoreApplication::processEvents();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCoreApplication::processEvents();
}

void PlaceCaret(SciHandle sci) {
    const sptr_t line = SCI_GetLineCount(sci) / 2;
    SCI_GotoLine(sci, line);
    SCI_SetSel(sci, SCI_GetLineEndPosition(sci, line), SCI_GetLineEndPosition(sci, line));
}

void BM_KeystrokeInTheWindow(benchmark::State& state) {
    Folder folder;
    MainWindow window(folder.path + "zorvane.ini", folder.path);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return state.SkipWithError("not shown");
    window.hSci->setFocus();
    PlaceCaret(window.hSci);
    for (auto _ : state) TypeAndTakeBack(window.hSci);
    state.counters["lines"] = static_cast<double>(SCI_GetLineCount(window.hSci));
}
BENCHMARK(BM_KeystrokeInTheWindow)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// The yardstick: the editor as the window sets it up, without what the window adds around it.
void BM_KeystrokeInABareEditor(benchmark::State& state) {
    QWidget window;
    window.resize(1000, 640);
    SciHandle sci = CreateSciControl(&window);
    sci->resize(740, 540);
    InitializeSci(sci);
    SetSciFont(sci);
    SCI_SetText(sci, Program());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return state.SkipWithError("not shown");
    sci->setFocus();
    PlaceCaret(sci);
    for (auto _ : state) TypeAndTakeBack(sci);
    state.counters["lines"] = static_cast<double>(SCI_GetLineCount(sci));
}
BENCHMARK(BM_KeystrokeInABareEditor)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// What the window's thread pays once the typing pauses: the folds of the new outline put on
// every line and the procedure list brought up to date (the outline itself is built on the
// worker). Typing in a body keeps the list's entries; a new or renamed procedure changes them,
// and the list is filled again.
void FoldsAndList(benchmark::State& state, bool entriesChange) {
    Folder folder;
    MainWindow window(folder.path + "zorvane.ini", folder.path);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return state.SkipWithError("not shown");
    const Outline outline = BuildOutline(SCI_GetTextView(window.hSci));
    std::string renamed = Program();
    renamed.replace(renamed.find("SUB Work1("), 9, "SUB Other");
    const Outline other = BuildOutline(renamed);
    const auto lines = static_cast<std::size_t>(SCI_GetLineCount(window.hSci));
    bool flip = false;
    for (auto _ : state) {
        const Outline& now = entriesChange && (flip = !flip) ? other : outline;
        SCI_ApplyFoldLevels(window.hSci, FoldLevels(now, lines));
        window.procedures->SetEntries(Procedures(now));
        QCoreApplication::processEvents();
    }
    state.counters["procedures"] = static_cast<double>(Procedures(outline).size());
}
void BM_FoldsAndListAfterTypingInABody(benchmark::State& state) {
    FoldsAndList(state, false);
}
BENCHMARK(BM_FoldsAndListAfterTypingInABody)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
void BM_FoldsAndListAfterARename(benchmark::State& state) {
    FoldsAndList(state, true);
}
BENCHMARK(BM_FoldsAndListAfterARename)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The outline's pass over the whole text, on the worker thread.
void BM_OutlineOnTheWorker(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BuildOutline(Program()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Program().size()));
}
BENCHMARK(BM_OutlineOnTheWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace
