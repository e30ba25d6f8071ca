#include "app/Accelerators.h"

#include "app/Commands.h"
#include "app/MainWindow.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>

#include <algorithm>
#include <array>

namespace {

constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// None of these keys is one of the editor's editing keys, except Ctrl+L and Ctrl+Shift+L, which
// the window takes from it (PutAcceleratorsFirst).
const std::array<Accelerator, 23> AcceleratorTable = {{
    {QKeyCombination(Qt::Key_F1), IDC_Help},
    {QKeyCombination(Ctrl, Qt::Key_O), IDC_Open},
    {QKeyCombination(Ctrl, Qt::Key_S), IDC_Save},
    {QKeyCombination(CtrlShift, Qt::Key_S), IDC_SaveAs},
    {QKeyCombination(Ctrl, Qt::Key_L), IDC_Reload},
    {QKeyCombination(CtrlShift, Qt::Key_C), IDC_CopyAll},
    {QKeyCombination(Ctrl, Qt::Key_F), IDC_FindShortcut},
    {QKeyCombination(Qt::Key_F3), IDC_FindNextKey},
    {QKeyCombination(Qt::ShiftModifier, Qt::Key_F3), IDC_FindPrevKey},
    {QKeyCombination(Ctrl, Qt::Key_H), IDC_ReplaceShortcut},
    {QKeyCombination(Ctrl, Qt::Key_G), IDC_GoToLine},
    {QKeyCombination(CtrlShift, Qt::Key_F), IDC_Format},
    {QKeyCombination(CtrlShift, Qt::Key_L), IDC_Plain},
    {QKeyCombination(Ctrl, Qt::Key_Q), IDC_Quote},
    {QKeyCombination(CtrlShift, Qt::Key_Q), IDC_UnQuote},
    {QKeyCombination(Ctrl, Qt::Key_R), IDC_ResetFormatDefaults},
    {QKeyCombination(Qt::Key_F6), IDC_IDE},
    {QKeyCombination(Qt::Key_F5), IDC_Run},
    {QKeyCombination(Qt::Key_F10), IDC_FocusToolbar},
    {QKeyCombination(Qt::Key_F8), IDC_ToggleFold},
    {QKeyCombination(Ctrl, Qt::Key_F8), IDC_FoldAll},
    {QKeyCombination(CtrlShift, Qt::Key_F8), IDC_UnfoldAll},
    {QKeyCombination(CtrlShift, Qt::Key_O), IDC_ProcedureList},
}};

bool IsAccelerator(const QKeyEvent& key) {
    const QKeyCombination pressed = key.keyCombination();
    return std::any_of(AcceleratorTable.begin(), AcceleratorTable.end(),
                       [&](const Accelerator& a) { return a.key == pressed; });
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

const Accelerator* AcceleratorsBegin() {
    return AcceleratorTable.data();
}

const Accelerator* AcceleratorsEnd() {
    return AcceleratorTable.data() + AcceleratorTable.size();
}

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

std::optional<std::string> KeyText(int command) {
    for (const Accelerator& a : AcceleratorTable) {
        if (a.command == command)
            return QKeySequence(a.key).toString(QKeySequence::PortableText).toStdString();
    }
    return std::nullopt;
}
