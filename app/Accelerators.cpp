#include "app/Accelerators.h"

#include "app/Commands.h"
#include "app/MainWindow.h"

#include <QKeyEvent>
#include <QShortcut>

#include <array>

namespace {

struct Accelerator {
    QKeyCombination key;
    int command;
};

const std::array<Accelerator, 7> AcceleratorTable = {{
    {QKeyCombination(Qt::Key_F1), IDC_Help},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_F), IDC_FindShortcut},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_G), IDC_GoToLine},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_L), IDC_Reload},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_R), IDC_ResetFormatDefaults},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_S), IDC_Save},
    {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S), IDC_SaveAs},
}};

bool IsAccelerator(const QKeyEvent& key) {
    const QKeyCombination pressed = key.keyCombination();
    for (const Accelerator& a : AcceleratorTable) {
        if (a.key == pressed) return true;
    }
    return false;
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

void BuildAccelerators(MainWindow& w) {
    for (QShortcut* old : w.accelerators) delete old;
    w.accelerators.clear();
    for (const Accelerator& a : AcceleratorTable) {
        auto* shortcut = new QShortcut(QKeySequence(a.key), &w);
        shortcut->setContext(Qt::WindowShortcut);
        const int command = a.command;
        QObject::connect(shortcut, &QShortcut::activated, &w,
                         [&w, command] { Dispatch(w, command); });
        w.accelerators.push_back(shortcut);
    }
}

void PutAcceleratorsFirst(QWidget* editor) {
    if (editor) editor->installEventFilter(new AcceleratorsFirst(editor));
}
