/*
 * Sounds the system beep through Qt and counts each call.
 */
#include "editor/Beep.h"

#include <QApplication>

namespace {
int beeps = 0;
} // namespace

void Beep() {
    ++beeps;
    QApplication::beep();
}

int BeepCount() {
    return beeps;
}
