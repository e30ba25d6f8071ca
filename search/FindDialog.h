// The modeless "Find" dialog: searches the editor forwards or backwards for the search term and
// replaces a selected match with the replacement term. The main window stays usable while it is
// open.
#pragma once

#include "editor/SciOps.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;

// Where the focus goes when the dialog opens: the search box (Find, Ctrl+F) or the replacement
// box (Ctrl+H).
enum class FindFocus { SearchTerm, Replacement };

class FindDialog : public QDialog {
    Q_OBJECT

  public:
    FindDialog(QWidget* owner, SciHandle hSci, std::function<void()> saveSettings);

    void FocusBox(FindFocus focus);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Replaces the selection when it is a match, then searches on; any other selection gives
    // way to the next match.
    void Replace();
    // Every match at once; the status line says how many.
    void ReplaceAll();
    // One search in the last direction; a match under the dialog makes the dialog give way.
    void Search();
    // Moves the dialog above or below the selected match when it covers it.
    void KeepOffMatch();

    SciHandle hSci_;
    std::function<void()> saveSettings_;
    QLineEdit* findText_ = nullptr;
    QLineEdit* replaceText_ = nullptr;
    QCheckBox* caseSensitive_ = nullptr;
};

// Opens the dialog over owner for hSci, with a non-empty selection as the search term; when it
// is open already, brings it to the front. The focus goes to the box focus names. saveSettings
// runs each time the dialog closes.
void DisplaySearch(QWidget* owner, SciHandle hSci, std::function<void()> saveSettings,
                   FindFocus focus = FindFocus::SearchTerm);

// SciFindText, and when nothing is found the status line of window's main window also says
// "Not found: " and the term.
bool SciFindTextAndSay(QWidget* window, SciHandle hSci);

// What the status line of window's main window shows for a while (the window may be null).
void SayInStatusLine(QWidget* window, const QString& text);

// The open dialog, or null.
FindDialog* OpenFindDialog();
