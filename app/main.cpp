// Program entry: the main window, run until it is closed. No command-line arguments are read.
#include "app/MainWindow.h"
#include "app/ProgramPaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Names the user's settings and data folders of an installed copy (~/.config/zorvane).
    QCoreApplication::setApplicationName(QStringLiteral("zorvane"));
    SetProgramFont();

    const ProgramPaths paths = FindProgramPaths(QCoreApplication::applicationFilePath());
    // The tools work from here (the program's folder, or the user's data folder of an installed
    // copy), as the compile command leaves it after every run.
    QDir::setCurrent(QFile::decodeName(QByteArray::fromStdString(paths.workBase)));
    MainWindow window(paths);
    window.show();
    window.activateWindow();

    // Test hook, set only by the program's own tests: close the window normally after this many
    // milliseconds, so a headless run ends through the same path as the close box. A message box
    // still open then is answered first.
    if (const char* closeAfter = std::getenv("ZORVANE_TEST_CLOSE_MS")) {
        QTimer::singleShot(std::atoi(closeAfter), &window, [&window] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
            window.close();
        });
    }
    return app.exec();
}
