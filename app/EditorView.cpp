#include "app/EditorView.h"

#include "app/Accelerators.h"
#include "app/CommandTable.h"
#include "app/Commands.h"
#include "app/Document.h"
#include "app/Layout.h"
#include "app/MainWindow.h"
#include "app/OutlineWatcher.h"
#include "app/ProcedureList.h"
#include "editor/SciAutoIndent.h"
#include "editor/SciCaret.h"
#include "editor/SciFolds.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <Qsci/qsciscintillabase.h>

namespace {

using Sci = QsciScintillaBase;

// From this size on the start-up text gets its outline on the worker, as a text opened later
// does, rather than before the window shows it.
constexpr std::size_t kOutlineBesideFrom = std::size_t{1} << 20;

// The editor's own context menu with the fold commands and the procedure list after it.
class EditorMenu : public QObject {
  public:
    explicit EditorMenu(MainWindow& w) : QObject(w.hSci), w_(w) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu) return false;
        const auto* click = static_cast<QContextMenuEvent*>(event);
        Show(click->globalPos());
        return true;
    }

  private:
    void Edit(QMenu& menu, const QString& caption, unsigned message, bool enabled) {
        QAction* item = menu.addAction(caption);
        item->setEnabled(enabled);
        SciHandle hSci = w_.hSci;
        QObject::connect(item, &QAction::triggered, hSci,
                         [hSci, message] { SCI_Send(hSci, message); });
    }
    // The command's caption and key from its row.
    void Command(QMenu& menu, int command) {
        const CommandRow* row = FindCommand(command);
        const std::optional<std::string> key = KeyText(command);
        QString caption = QString::fromLatin1(row->caption);
        if (key) caption += QLatin1Char('\t') + QString::fromStdString(*key);
        QAction* item = menu.addAction(caption);
        MainWindow& w = w_;
        QObject::connect(item, &QAction::triggered, &w, [&w, command] { Dispatch(w, command); });
    }
    void Show(const QPoint& at) {
        SciHandle hSci = w_.hSci;
        const bool selected = SCI_GetSelectionEnd(hSci) > SCI_GetSelectionStart(hSci);
        const bool readOnly = SCI_Send(hSci, Sci::SCI_GETREADONLY) != 0;
        QMenu menu(hSci);
        Edit(menu, QStringLiteral("Undo"), Sci::SCI_UNDO, SCI_CanUndo(hSci));
        Edit(menu, QStringLiteral("Redo"), Sci::SCI_REDO, SCI_CanRedo(hSci));
        menu.addSeparator();
        Edit(menu, QStringLiteral("Cut"), Sci::SCI_CUT, selected && !readOnly);
        Edit(menu, QStringLiteral("Copy"), Sci::SCI_COPY, selected);
        Edit(menu, QStringLiteral("Paste"), Sci::SCI_PASTE, SCI_Send(hSci, Sci::SCI_CANPASTE) != 0);
        Edit(menu, QStringLiteral("Delete"), Sci::SCI_CLEAR, selected && !readOnly);
        menu.addSeparator();
        Edit(menu, QStringLiteral("Select All"), Sci::SCI_SELECTALL, true);
        menu.addSeparator();
        Command(menu, IDC_ToggleFold);
        Command(menu, IDC_FoldAll);
        Command(menu, IDC_UnfoldAll);
        menu.addSeparator();
        Command(menu, IDC_ProcedureList);
        menu.setObjectName("EditorMenu");
        menu.exec(at);
    }

    MainWindow& w_;
};

} // namespace

std::string CaretText(const CaretPlace& place) {
    std::string text = "Ln " + std::to_string(place.line) + ", Col " + std::to_string(place.column);
    if (place.selected > 0) text += "   Sel " + std::to_string(place.selected);
    return text;
}

void SetUpEditorView(MainWindow& w) {
    if (w.hSci == nullptr) return;
    const auto showCaret = [&w] {
        SCI_FitLineNumberMargin(w.hSci);
        w.hCaretText->setText(QString::fromStdString(CaretText(SCI_CaretPlace(w.hSci))));
        if (w.procedures->isVisible()) w.procedures->FollowCaret();
    };
    SetupFoldMargin(w.hSci);
    w.procedures = new ProcedureList(w.hSci, w.hClient);
    w.procedures->setVisible(AppSettings.ProcedureList != 0);
    w.outline = new OutlineWatcher(w.hSci, &w);
    QObject::connect(w.outline, &OutlineWatcher::Updated, &w,
                     [&w] { w.procedures->SetEntries(w.outline->Entries()); });
    WhenCaretMoves(w.hSci, &w, showCaret);
    QObject::connect(w.hSci, &Sci::SCN_CHARADDED, &w, [&w](int ch) {
        if (AppSettings.AutoIndent != 0) SCI_AutoIndentAfter(w.hSci, ch, AppSettings.IndentSize);
    });
    // A right click reaches the text area (the viewport) and the menu key the editor itself.
    auto* menu = new EditorMenu(w);
    w.hSci->installEventFilter(menu);
    w.hSci->viewport()->installEventFilter(menu);
    // A loaded file's text goes to the outline, which would copy it from the editor otherwise.
    const auto offerLoadedText = [&w] {
        if (LoadedText text = w.document->TakeLoadedText(); text.owner)
            w.outline->Offer(std::move(text));
    };
    QObject::connect(w.document, &Document::Loaded, &w, offerLoadedText);
    offerLoadedText();
    // The margin folds of the loaded text, before the user sees it; those of a large text come
    // from the worker a moment after the window shows it.
    if (static_cast<std::size_t>(SCI_GetLength(w.hSci)) < kOutlineBesideFrom)
        w.outline->UpdateNow();
    else
        w.outline->StartNow();
    showCaret();
}

void OpenProcedureList(MainWindow& w) {
    if (w.procedures == nullptr) return;
    // Asked for again from inside the list: it goes away, and the editor has the focus.
    if (w.procedures->isVisible() && w.procedures->isAncestorOf(QApplication::focusWidget())) {
        AppSettings.ProcedureList = 0;
        ResizeWindow(w);
        w.hSci->setFocus();
        return;
    }
    AppSettings.ProcedureList = 1;
    w.procedures->OpenForTyping();
    ResizeWindow(w);
    w.procedures->FollowCaret();
}
