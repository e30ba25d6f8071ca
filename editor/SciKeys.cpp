#include "editor/SciKeys.h"

#include <QKeyEvent>
#include <Qsci/qsciscintillabase.h>

namespace {

bool IsMenuOrSystemKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers();
    // AltGr arrives as Ctrl+Alt on Windows and as a group switch on X11; both type characters.
    if (mods.testFlag(Qt::GroupSwitchModifier)) return false;
    const bool alt = mods.testFlag(Qt::AltModifier) && !mods.testFlag(Qt::ControlModifier);
    const bool super = mods.testFlag(Qt::MetaModifier);
    if (!alt && !super) return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

class ModifiedKeys : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!IsMenuOrSystemKey(*key)) return false;
        // Refusing the override leaves the key to the window's shortcuts; a key press no
        // shortcut took is dropped instead of being typed.
        if (event->type() == QEvent::ShortcutOverride)
            event->ignore();
        else
            event->accept();
        return true;
    }
};

} // namespace

void KeepModifiedKeysOutOfText(SciHandle hSci) {
    if (hSci != nullptr) hSci->installEventFilter(new ModifiedKeys(hSci));
}
