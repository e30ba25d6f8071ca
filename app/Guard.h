// The command boundary: an exception from file or library code is reported in a message box and
// the program runs on.
#pragma once

#include <QString>

#include <exception>
#include <new>

class MainWindow;

void ReportCommandFailure(MainWindow& w, const QString& reason);

template <typename Command> void Guarded(MainWindow& w, Command&& command) {
    try {
        command();
    } catch (const std::bad_alloc&) {
        ReportCommandFailure(w, QStringLiteral("not enough memory"));
    } catch (const std::exception& error) {
        ReportCommandFailure(w, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportCommandFailure(w, QStringLiteral("an unknown error"));
    }
}
