#include "app/ProcedureList.h"

#include "editor/SciCaret.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace {
constexpr int kEntryRole = Qt::UserRole; // the item's place in the entries
}

ProcedureList::ProcedureList(SciHandle hSci, QWidget* parent) : QWidget(parent), hSci_(hSci) {
    setObjectName("ProcedureList");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    filter_ = new QLineEdit(this);
    filter_->setObjectName("ProcedureFilter");
    filter_->setPlaceholderText(QStringLiteral("Filter procedures"));
    filter_->setClearButtonEnabled(true);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("ProcedureTree");
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    layout->addWidget(filter_);
    layout->addWidget(tree_);
    connect(filter_, &QLineEdit::textChanged, this, &ProcedureList::ApplyFilter);
    connect(tree_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int) { Choose(item); });
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { Choose(item); });
    filter_->installEventFilter(this);
}

namespace {

// Whether the list shows the same entries, whatever their lines: then only the lines change.
bool SameEntries(const std::vector<ProcedureEntry>& a, const std::vector<ProcedureEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ProcedureEntry& x, const ProcedureEntry& y) {
                          return x.label == y.label && x.parent == y.parent;
                      });
}

} // namespace

void ProcedureList::SetEntries(const std::vector<ProcedureEntry>& entries) {
    // Typing in a body leaves the list as it is: the items stay, only their lines move on.
    const bool same = SameEntries(entries_, entries);
    entries_ = entries;
    if (same && !stale_) {
        FollowCaret();
        return;
    }
    // A hidden list gets its items when it is shown: a large document has a great many, and
    // most users never open the list.
    stale_ = true;
    if (isVisible()) Rebuild();
}

void ProcedureList::showEvent(QShowEvent* event) {
    if (stale_) Rebuild();
    QWidget::showEvent(event);
}

void ProcedureList::Rebuild() {
    stale_ = false;
    tree_->clear();
    items_.clear();
    items_.reserve(entries_.size());
    for (const ProcedureEntry& entry : entries_) {
        QTreeWidgetItem* item = entry.parent == ProcedureEntry::kNoEntry
                                    ? new QTreeWidgetItem(tree_)
                                    : new QTreeWidgetItem(items_[entry.parent]);
        item->setText(
            0, QString::fromUtf8(entry.label.data(), static_cast<qsizetype>(entry.label.size())));
        item->setData(0, kEntryRole, QVariant::fromValue<qulonglong>(items_.size()));
        items_.push_back(item);
    }
    tree_->expandAll();
    ApplyFilter(filter_->text());
    FollowCaret();
}

void ProcedureList::FollowCaret() {
    if (hSci_ == nullptr || stale_ || items_.empty()) return;
    const auto line = static_cast<std::size_t>(SCI_CaretPlace(hSci_).line - 1);
    const std::size_t at = EntryAt(entries_, line);
    const QSignalBlocker quiet(tree_);
    if (at == ProcedureEntry::kNoEntry) {
        tree_->clearSelection();
        tree_->setCurrentItem(nullptr);
        return;
    }
    if (tree_->currentItem() == items_[at]) return;
    tree_->setCurrentItem(items_[at]);
    tree_->scrollToItem(items_[at]);
}

void ProcedureList::OpenForTyping() {
    show();
    filter_->clear();
    filter_->setFocus();
}

void ProcedureList::ApplyFilter(const QString& text) {
    // An entry that matches shows with the entries it stands in; the others are hidden.
    for (QTreeWidgetItem* item : items_) item->setHidden(!text.isEmpty());
    if (text.isEmpty()) return;
    QTreeWidgetItem* first = nullptr;
    for (QTreeWidgetItem* item : items_) {
        if (!item->text(0).contains(text, Qt::CaseInsensitive)) continue;
        if (first == nullptr) first = item;
        for (QTreeWidgetItem* up = item; up != nullptr; up = up->parent()) up->setHidden(false);
    }
    if (first != nullptr) tree_->setCurrentItem(first);
}

void ProcedureList::Choose(QTreeWidgetItem* item) {
    if (item == nullptr || hSci_ == nullptr) return;
    const auto entry = static_cast<std::size_t>(item->data(0, kEntryRole).toULongLong());
    if (entry >= entries_.size()) return;
    const auto line = static_cast<sptr_t>(entries_[entry].line);
    SCI_CentreLine(hSci_, line);
    SCI_GotoLine(hSci_, line);
    hSci_->setFocus();
}

bool ProcedureList::eventFilter(QObject* watched, QEvent* event) {
    // In the filter box Enter chooses the marked entry, Up and Down move the mark, Esc goes back
    // to the editor.
    if (watched == filter_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: Choose(tree_->currentItem()); return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            QKeyEvent copy(key->type(), key->key(), key->modifiers());
            QCoreApplication::sendEvent(tree_, &copy);
            return true;
        }
        case Qt::Key_Escape:
            if (hSci_) hSci_->setFocus();
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
