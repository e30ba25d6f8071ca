/*
 * An event filter on the window and on the editor's viewport picks out drags that carry local
 * files and passes their paths to DropFiles. For other drags it returns false, so they go on to
 * the widget under the pointer. The load runs inside Guarded, because an exception must not escape
 * into Qt's event delivery.
 */
#include "app/DropTarget.h"

#include "app/Document.h"
#include "app/Guard.h"
#include "app/MainWindow.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <Qsci/qsciscintillabase.h>

namespace {

QStringList LocalFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    return paths;
}

class FileDrops : public QObject {
  public:
    FileDrops(MainWindow& w) : QObject(&w), w_(w) {}

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (LocalFiles(drag->mimeData()).isEmpty()) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = LocalFiles(drop->mimeData());
            if (paths.isEmpty()) return false;
            drop->acceptProposedAction();
            Guarded(w_, [&] { DropFiles(*w_.document, paths); });
            return true;
        }
        default: return false;
        }
    }

  private:
    MainWindow& w_;
};

} // namespace

void AcceptFileDrops(MainWindow& w) {
    auto* drops = new FileDrops(w);
    w.setAcceptDrops(true);
    w.installEventFilter(drops);
    // Drags over the text arrive at the viewport, which the window's filter does not see.
    if (w.hSci) w.hSci->viewport()->installEventFilter(drops);
}
