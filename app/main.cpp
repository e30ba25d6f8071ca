// Program entry: the main window, run until it is closed. No command-line arguments are read.
#include "app/MainWindow.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SetProgramFont();

    const std::string exePath =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    const std::string folder =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
    // The program works from its own folder, as the compile command leaves it after every run.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    MainWindow window(SettingsFilePath(exePath), folder);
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
