// Time from start to the main window shown, headless (QT_QPA_PLATFORM=offscreen unless set).
//   WindowShown:   in-process, from constructing the window (settings, editor, toolbar, menus,
//                  the sample document) until it is shown and exposed.
//   ProgramRun:    the real program as a process, from its start until it has shown its window
//                  and closed it again through its test hook (an upper bound of start-to-shown).
#include "app/MainWindow.h"
#include "bench/RatioReporter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// A program folder like the shipped one: files/ with the sample and the keyword list.
struct ProgramFolder {
    QTemporaryDir dir;
    ProgramFolder() {
        QDir().mkpath(dir.filePath("files"));
        for (const char* name : {"sample.bas", "keywords.txt"}) {
            QFile::copy(QStringLiteral(ZORVANE_FILES_DIR "/%1").arg(name),
                        dir.filePath(QStringLiteral("files/%1").arg(name)));
        }
    }
    std::string Path() const { return dir.path().toStdString() + "/"; }
};

void WindowShown(benchmark::State& state) {
    ProgramFolder folder;
    const std::string ini = folder.Path() + "zorvane.ini";
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>(ini, folder.Path());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) state.SkipWithError("not exposed");
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(WindowShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void ProgramRun(benchmark::State& state) {
    ProgramFolder folder;
    const QString program = folder.dir.filePath("zorvane");
    QFile::copy(QStringLiteral(ZORVANE_BINARY), program);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZORVANE_TEST_CLOSE_MS", "0");
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, {});
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("the program did not close normally");
        }
    }
}
BENCHMARK(ProgramRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetProgramFont();
    benchmark::Initialize(&argc, argv);
    // The open of a 50 MB file against the editor component's own taking of its text.
    std::vector<Ratio> ratios;
    for (const char* kind : {"/plain", "/ansi"})
        ratios.push_back({std::string("Open50MB") + kind, {std::string("EditorTakes50MB") + kind}});
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
