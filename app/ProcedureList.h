// The procedure list beside the editor: every procedure and type of the outline, nested as the
// outline nests them, with a filter box; it marks the entry the caret stands in, and choosing an
// entry puts the caret on its header.
#pragma once

#include "editor/OutlineView.h"
#include "editor/SciOps.h"

#include <QWidget>

#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class ProcedureList : public QWidget {
    Q_OBJECT

  public:
    ProcedureList(SciHandle hSci, QWidget* parent);

    // The entries of a new outline.
    void SetEntries(const std::vector<ProcedureEntry>& entries);
    // Marks the entry the caret stands in.
    void FollowCaret();
    // Shows the list with the focus in an empty filter box.
    void OpenForTyping();

    QLineEdit* Filter() const { return filter_; }
    QTreeWidget* Tree() const { return tree_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void Rebuild();
    void ApplyFilter(const QString& text);
    void Choose(QTreeWidgetItem* item);

    SciHandle hSci_;
    QLineEdit* filter_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    std::vector<ProcedureEntry> entries_;
    std::vector<QTreeWidgetItem*> items_; // one per entry, unless stale_
    bool stale_ = false;                  // the items are not yet those of entries_
};
