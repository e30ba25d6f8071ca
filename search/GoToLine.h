// Go To Line (Ctrl+G): asks for a line number, counted from 1, and puts the caret at the start of
// that line with the line at the top of the view. The number last gone to (AppSettings.LastGoTo)
// is offered the next time.
#pragma once

#include "editor/SciOps.h"

#include <cstddef>

#include <QDialog>

class QLineEdit;
class QWidget;

// The compact input box "Go To Line": the line field at the top left, OK above Cancel at the
// right, no prompt. OK is the default button, so Enter accepts.
class GoToLineBox : public QDialog {
    Q_OBJECT

  public:
    // initial is offered in the field, all selected, with the keyboard focus.
    explicit GoToLineBox(const QString& initial, QWidget* parent = nullptr);

    QString LineText() const;

  private:
    QLineEdit* lineField_;
};

// Runs the box over mainWindow (either may be null: then the box is centred on the screen) and
// goes to the line typed in hSci. Cancel, Esc, the close box or an empty answer do nothing; a
// number below 1 beeps once and changes nothing. A proposed line (not 0) is offered instead of
// the number last gone to.
void GoToLine(QWidget* mainWindow, SciHandle hSci, std::size_t proposed = 0);
