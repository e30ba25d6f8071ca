#include "app/Layout.h"

#include "app/MainWindow.h"
#include "settings/Settings.h"

#include <QToolBar>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace {
constexpr int HorizontalAllowance = 10; // 5 on each side
constexpr int BottomAllowance = 25;     // room for the status bar
} // namespace

void ResizeWindow(MainWindow& w) {
    PlaceToolbar(w);
    if (!w.hSci) return;
    // W and H are the whole client area of the window, status bar included, as the allowances
    // assume; the client widget starts at its top-left corner, so its coordinates are the same.
    const int width = std::max(0, w.width() - HorizontalAllowance);
    const int height = std::max(0, w.height() - AppSettings.TBH - BottomAllowance);
    w.hSci->resize(width, height);
}

void PlaceToolbar(MainWindow& w) {
    if (!w.hToolbar) return;
    const int height = std::clamp(w.hToolbar->sizeHint().height(), 0, std::max(0, AppSettings.TBH));
    w.hToolbar->setGeometry(0, 0, w.width(), height);
}
