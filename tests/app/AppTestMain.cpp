// Runs the window tests headless inside one QApplication.
#include "app/MainWindow.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetProgramFont(); // as the program does: the toolbar's fit depends on it
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
