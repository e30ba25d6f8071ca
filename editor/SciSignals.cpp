#include "editor/SciSignals.h"

#include <Qsci/qsciscintillabase.h>

void WhenSavePointChanges(SciHandle hSci, QObject* receiver, std::function<void()> changed) {
    if (hSci == nullptr) return;
    QObject::connect(hSci, &QsciScintillaBase::SCN_SAVEPOINTREACHED, receiver, changed);
    QObject::connect(hSci, &QsciScintillaBase::SCN_SAVEPOINTLEFT, receiver, changed);
}
