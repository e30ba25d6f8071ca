#include "app/Layout.h"

#include "app/MainWindow.h"
#include "app/ProcedureList.h"
#include "settings/Settings.h"

#include <QToolBar>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace {
constexpr int HorizontalAllowance = 10; // 5 on each side
constexpr int BottomAllowance = 25;     // room for the status bar
constexpr int ProcedureListWidth = 240;
} // namespace

void ResizeWindow(MainWindow& w) {
    PlaceToolbar(w);
    if (!w.hSci) return;
    // W and H are the whole client area of the window, status bar included, as the allowances
    // assume; the client widget starts at its top-left corner, so its coordinates are the same.
    int width = std::max(0, w.width() - HorizontalAllowance);
    const int height = std::max(0, w.height() - AppSettings.TBH - BottomAllowance);
    // The procedure list takes the right end of the editor's room.
    if (w.procedures != nullptr && AppSettings.ProcedureList != 0) {
        const int listWidth = std::min(ProcedureListWidth, width / 2);
        width -= listWidth + 5;
        w.procedures->setGeometry(w.hSci->x() + width + 5, AppSettings.TBH, listWidth, height);
        w.procedures->show();
    } else if (w.procedures != nullptr) {
        w.procedures->hide();
    }
    w.hSci->resize(width, height);
}

void PlaceToolbar(MainWindow& w) {
    if (!w.hToolbar) return;
    const int height = std::clamp(w.hToolbar->sizeHint().height(), 0, std::max(0, AppSettings.TBH));
    w.hToolbar->setGeometry(0, 0, w.width(), height);
}
