/*
 * Tells other objects about changes to an editor's text by two routes. Save point changes arrive
 * as the editor's own signals, while changes made without events are announced by TellQuietChange,
 * which runs the callbacks stored in a child object of that editor.
 */
#include "editor/SciSignals.h"

#include <QPointer>
#include <Qsci/qsciscintillabase.h>

#include <utility>
#include <vector>

namespace {

// The editor's list of whom to tell, a child of the editor, so it goes with it.
class QuietChangeHooks : public QObject {
  public:
    using QObject::QObject;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> hooks;
};

// The class has no meta-object of its own, so the object name tells it from other children and
// must match the one set in WhenTextChangesQuietly.
QuietChangeHooks* HooksOf(SciHandle hSci) {
    return hSci->findChild<QuietChangeHooks*>(QStringLiteral("QuietChangeHooks"),
                                              Qt::FindDirectChildrenOnly);
}

} // namespace

void WhenSavePointChanges(SciHandle hSci, QObject* receiver, std::function<void()> changed) {
    if (hSci == nullptr) return;
    QObject::connect(hSci, &QsciScintillaBase::SCN_SAVEPOINTREACHED, receiver, changed);
    QObject::connect(hSci, &QsciScintillaBase::SCN_SAVEPOINTLEFT, receiver, changed);
}

void WhenTextChangesQuietly(SciHandle hSci, QObject* receiver, std::function<void()> changed) {
    if (hSci == nullptr) return;
    QuietChangeHooks* hooks = HooksOf(hSci);
    if (hooks == nullptr) {
        hooks = new QuietChangeHooks(hSci);
        hooks->setObjectName(QStringLiteral("QuietChangeHooks"));
    }
    hooks->hooks.emplace_back(receiver, std::move(changed));
}

void TellQuietChange(SciHandle hSci) {
    if (hSci == nullptr) return;
    QuietChangeHooks* hooks = HooksOf(hSci);
    if (hooks == nullptr) return;
    // A destroyed receiver leaves a null QPointer, and its callback is skipped.
    for (const auto& [receiver, changed] : hooks->hooks)
        if (receiver) changed();
}
