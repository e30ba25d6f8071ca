// The help page in a window of the program's own, so that it opens without a browser: its links
// work, a search box finds words in it, and "Open in browser" hands it to the desktop.
#pragma once

#include <QDialog>

class QLineEdit;
class QTextBrowser;

class HelpWindow : public QDialog {
    Q_OBJECT

  public:
    HelpWindow(const QString& page, QWidget* owner);

    QTextBrowser* Browser() const { return browser_; }
    QLineEdit* SearchBox() const { return search_; }
    // Selects the next place of the search box's words after the selection, from the top when
    // there is none further; whether one was found.
    bool FindNext(bool backward = false);

  private:
    QString page_;
    QTextBrowser* browser_ = nullptr;
    QLineEdit* search_ = nullptr;
};

// Shows the page in the one help window of owner, opening it when needed.
HelpWindow* ShowHelpWindow(const QString& page, QWidget* owner);
