// The modeless "Find" dialog: searches the editor forwards or backwards for the search term and
// replaces a selected match with the replacement term. The main window stays usable while it is
// open.
#pragma once

#include "editor/SciOps.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;

class FindDialog : public QDialog {
    Q_OBJECT

  public:
    FindDialog(QWidget* owner, SciHandle hSci, std::function<void()> saveSettings);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Replaces the selection when it is a match, then searches on; any other selection gives
    // way to the next match.
    void Replace();

    SciHandle hSci_;
    std::function<void()> saveSettings_;
    QLineEdit* findText_ = nullptr;
    QLineEdit* replaceText_ = nullptr;
    QCheckBox* caseSensitive_ = nullptr;
};

// Opens the dialog over owner for hSci, with a non-empty selection as the search term; when it
// is open already, brings it to the front. saveSettings runs each time the dialog closes.
void DisplaySearch(QWidget* owner, SciHandle hSci, std::function<void()> saveSettings);

// The open dialog, or null.
FindDialog* OpenFindDialog();
