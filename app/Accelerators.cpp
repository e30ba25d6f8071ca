#include "app/Accelerators.h"

#include "app/CommandTable.h"
#include "app/Commands.h"
#include "app/MainWindow.h"

#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>

namespace {

bool IsAccelerator(const QKeyEvent& key) {
    const QKeyCombination pressed = key.keyCombination();
    const auto rows = CommandRows();
    return std::any_of(rows.begin(), rows.end(),
                       [&](const CommandRow& row) { return HasKey(row) && row.key == pressed; });
}

// A widget that accepts the shortcut-override request for a key keeps that key from the
// window's shortcuts; refusing it for the table's keys lets the window's table act first.
class AcceleratorsFirst : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            IsAccelerator(*static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void BuildCommandActions(MainWindow& w) {
    for (const CommandRow& row : CommandRows()) {
        auto* action = new QAction(QString::fromLatin1(row.caption), &w);
        action->setObjectName(QString::fromLatin1(row.button ? row.button : row.caption));
        action->setData(row.id);
        if (row.button) action->setIconText(QString::fromLatin1(row.button));
        if (row.icon) action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(row.icon)));
        if (HasKey(row)) {
            action->setShortcut(QKeySequence(row.key));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        // The menus show captions alone: no icons, and no keys (the tool-tips and the help page
        // name them).
        action->setIconVisibleInMenu(false);
        action->setShortcutVisibleInContextMenu(false);
        const int command = row.id;
        QObject::connect(action, &QAction::triggered, &w, [&w, command] { Dispatch(w, command); });
        // An action acts on its key only while it belongs to a widget of the window.
        w.addAction(action);
        w.actions[row.id] = action;
    }
}

QAction* CommandAction(const MainWindow& w, int command) {
    const auto found = w.actions.find(command);
    return found == w.actions.end() ? nullptr : found->second;
}

void PutAcceleratorsFirst(QWidget* editor) {
    if (editor) editor->installEventFilter(new AcceleratorsFirst(editor));
}

std::optional<std::string> KeyText(int command) {
    const CommandRow* row = FindCommand(command);
    if (!row || !HasKey(*row)) return std::nullopt;
    return QKeySequence(row->key).toString(QKeySequence::PortableText).toStdString();
}
