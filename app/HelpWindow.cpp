/*
 * Builds the help dialog and runs its search. Enter, the Find Next button and F3 all end in
 * FindNext, which moves the text cursor of the browser, so each search goes on from the last
 * match. ShowHelpWindow keeps one window between calls: closing only hides it, so its page and
 * search words are still there when it is shown again.
 */
#include "app/HelpWindow.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(const QString& page, QWidget* owner)
    : QDialog(owner, Qt::Window), page_(page) {
    setObjectName("HelpWindow");
    setWindowTitle(QStringLiteral("Zorvane Help"));
    resize(760, 600);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpPage");
    // Links within the page and to the files beside it stay here; web links go to the browser.
    browser_->setOpenExternalLinks(true);
    browser_->setSource(QUrl::fromLocalFile(page));
    search_ = new QLineEdit(this);
    search_->setObjectName("HelpSearch");
    search_->setPlaceholderText(QStringLiteral("Search the help"));
    search_->setClearButtonEnabled(true);
    auto* next = new QPushButton(QStringLiteral("Find &Next"), this);
    next->setObjectName("HelpFindNext");
    // Buttons in a dialog are auto-default, so Enter in the search box would press one as well as
    // emit returnPressed, and a single key would search twice.
    next->setAutoDefault(false);
    auto* browser = new QPushButton(QStringLiteral("Open in &browser"), this);
    browser->setObjectName("OpenInBrowser");
    browser->setAutoDefault(false);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Find:"), this));
    bar->addWidget(search_, 1);
    bar->addWidget(next);
    bar->addStretch();
    bar->addWidget(browser);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);

    connect(search_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    connect(next, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(browser, &QPushButton::clicked, this, [this] {
        // This is the page given at construction, even after a link has led the browser to
        // another.
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(page_))) return;
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Help"),
                        QStringLiteral("No program to show the help page was found."),
                        QMessageBox::Ok, this);
        box.setInformativeText(QStringLiteral("The help page is %1").arg(page_));
        box.exec();
    });
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        search_->setFocus();
        search_->selectAll();
    });
    auto* again = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(again, &QShortcut::activated, this, [this] { FindNext(); });
}

bool HelpWindow::FindNext(bool backward) {
    const QString words = search_->text();
    if (words.isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (browser_->find(words, flags)) return true;
    // On from the other end.
    QTextCursor cursor = browser_->textCursor();
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(cursor);
    // With no match from here either, the cursor stays at that end and the earlier selection is
    // gone.
    return browser_->find(words, flags);
}

HelpWindow* ShowHelpWindow(const QString& page, QWidget* owner) {
    // Becomes null when the window is destroyed, for instance along with its owner, so a stale
    // pointer is never shown.
    static QPointer<HelpWindow> open;
    if (!open || open->parentWidget() != owner) {
        // Deleted from the event loop, as one of its own handlers may still be running.
        if (open) open->deleteLater();
        open = new HelpWindow(page, owner);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open.data();
}
