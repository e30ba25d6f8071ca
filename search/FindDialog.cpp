#include "search/FindDialog.h"

#include "search/SciFindText.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace {

QPointer<FindDialog> openDialog;

// How long a message stays in the status line.
constexpr int kMessageMs = 10000;
// Room between the dialog and the match it gives way to.
constexpr int kClearance = 10;

QString Shown(const std::string& term) {
    return QString::fromStdString(term);
}

// A push button that never takes Enter for itself: Enter goes to the dialog.
QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// A check box that sets a setting (1 checked) as it is clicked.
QCheckBox* SettingBox(QWidget* parent, const char* name, const QString& text, int& setting) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(setting != 0);
    box->resize(box->sizeHint().width(), 20);
    QObject::connect(box, &QCheckBox::toggled, box,
                     [&setting](bool checked) { setting = checked ? 1 : 0; });
    return box;
}

} // namespace

FindDialog::FindDialog(QWidget* owner, SciHandle hSci, std::function<void()> saveSettings)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      hSci_(hSci), saveSettings_(std::move(saveSettings)) {
    setObjectName("FindDialog");
    setWindowTitle(QStringLiteral("Find and Replace"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/xsearch.svg")));
    setFont(QFont(QStringLiteral("Tahoma"), 10));
    // Laid out as on Windows with Tahoma 10 (340 x 100); where the font in use is wider, the
    // columns widen with it, so that no caption is cut.
    auto* findLabel = new QLabel(QStringLiteral("Find This:"), this);
    auto* replaceLabel = new QLabel(QStringLiteral("Replace With:"), this);
    // Created in tab order: the two boxes, the three buttons, the case box.
    findText_ = new QLineEdit(Shown(AppSettings.SearchTermD), this);
    findText_->setObjectName("FindText");
    replaceText_ = new QLineEdit(Shown(AppSettings.ReplaceTermD), this);
    replaceText_->setObjectName("ReplaceText");
    QPushButton* findNext = Button(this, "FindNext", QStringLiteral("Find Next"));
    QPushButton* findPrev = Button(this, "FindPrev", QStringLiteral("Find Prev"));
    QPushButton* replace = Button(this, "ReplaceButton", QStringLiteral("Replace"));
    QPushButton* replaceAll = Button(this, "ReplaceAllButton", QStringLiteral("Replace All"));
    caseSensitive_ = new QCheckBox(QStringLiteral("Case Sensitive"), this);
    caseSensitive_->setObjectName("CaseSensitive");
    caseSensitive_->setChecked(FindMatchCase == 1);
    // The search options the settings file keeps.
    auto* wrap =
        SettingBox(this, "WrapAround", QStringLiteral("Wrap around"), AppSettings.FindWrap);
    auto* wholeWord =
        SettingBox(this, "WholeWord", QStringLiteral("Whole word"), AppSettings.FindWholeWord);
    auto* regExp = SettingBox(this, "RegularExpression", QStringLiteral("Regular expression"),
                              AppSettings.FindRegExp);

    const int labelWidth =
        std::max({80, findLabel->sizeHint().width(), replaceLabel->sizeHint().width()});
    const int buttonWidth = std::max({80, findNext->sizeHint().width(),
                                      findPrev->sizeHint().width(), replace->sizeHint().width()});
    const int boxLeft = 5 + labelWidth + 5;
    const int buttonLeft = boxLeft + 150 + 10;
    findLabel->setGeometry(5, 10, labelWidth, 20);
    replaceLabel->setGeometry(5, 40, labelWidth, 20);
    findText_->setGeometry(boxLeft, 10, 150, 20);
    replaceText_->setGeometry(boxLeft, 40, 150, 20);
    findNext->setGeometry(buttonLeft, 10, buttonWidth, 25);
    findPrev->setGeometry(buttonLeft, 40, buttonWidth, 25);
    replace->setGeometry(buttonLeft, 70, buttonWidth, 25);
    // Replace All stands beside Replace, under the right end of the boxes.
    const int replaceAllWidth = std::max(80, replaceAll->sizeHint().width());
    const int caseWidth = std::max(100, caseSensitive_->sizeHint().width());
    const int replaceAllLeft = std::max(boxLeft + 150 - replaceAllWidth, 10 + caseWidth + 5);
    replaceAll->setGeometry(replaceAllLeft, 70, replaceAllWidth, 25);
    caseSensitive_->setGeometry(10, 70, caseWidth, 20);
    const int right = std::max(buttonLeft, replaceAllLeft + replaceAllWidth + 10);
    if (right > buttonLeft) {
        findNext->move(right, 10);
        findPrev->move(right, 40);
        replace->move(right, 70);
    }
    wrap->move(10, 100);
    wholeWord->move(10 + wrap->width() + 10, 100);
    regExp->move(wholeWord->x() + wholeWord->width() + 10, 100);
    setFixedSize(std::max(right + buttonWidth + 10, regExp->x() + regExp->width() + 10), 130);

    // The search term follows every keystroke; the replacement only a Replace.
    connect(findText_, &QLineEdit::textChanged, this, [](const QString& text) {
        AppSettings.SearchTermD = CutSettingText(text.toStdString());
    });
    connect(caseSensitive_, &QCheckBox::toggled, this,
            [](bool checked) { FindMatchCase = checked ? 1 : 0; });
    connect(findNext, &QPushButton::clicked, this, [this] {
        FindForward = 1;
        Search();
    });
    connect(findPrev, &QPushButton::clicked, this, [this] {
        FindForward = 0;
        Search();
    });
    connect(replace, &QPushButton::clicked, this, &FindDialog::Replace);
    connect(replaceAll, &QPushButton::clicked, this, &FindDialog::ReplaceAll);
    // However the dialog closes: the close box, Alt+F4 or Esc.
    connect(this, &QDialog::finished, this, [this] {
        if (saveSettings_) saveSettings_();
    });

    if (owner != nullptr) move(owner->mapToGlobal(QPoint(100, 100)));
}

void FindDialog::Replace() {
    AppSettings.ReplaceTermD = CutSettingText(replaceText_->text().toStdString());
    // Only a match is replaced (by nothing, when the box is empty). Any other selection is left
    // as it is: the search selects the next match instead, for the next Replace.
    if (SelectionIsMatch(hSci_)) SCI_ReplaceSel(hSci_, AppSettings.ReplaceTermD);
    Search();
}

void FindDialog::ReplaceAll() {
    AppSettings.ReplaceTermD = CutSettingText(replaceText_->text().toStdString());
    const int count = SciReplaceAll(hSci_);
    if (count == 0) {
        SciFindTextAndSay(parentWidget(), hSci_);
        return;
    }
    SayInStatusLine(parentWidget(), QStringLiteral("%1 replaced").arg(count));
    KeepOffMatch();
}

void FindDialog::Search() {
    if (SciFindTextAndSay(parentWidget(), hSci_)) KeepOffMatch();
}

void FindDialog::KeepOffMatch() {
    if (hSci_ == nullptr || !isVisible()) return;
    const sptr_t start = SCI_GetSelectionStart(hSci_);
    const sptr_t end = SCI_GetSelectionEnd(hSci_);
    const sptr_t firstLine = SCI_LineFromPosition(hSci_, start);
    const sptr_t lastLine = SCI_LineFromPosition(hSci_, end);
    QWidget* view = hSci_->viewport();
    // The match's lines as the editor draws them, across the view when it spans lines.
    const int top = SCI_PointYFromPosition(hSci_, start);
    const int bottom = SCI_PointYFromPosition(hSci_, end) + SCI_TextHeight(hSci_, lastLine);
    const int left = firstLine == lastLine ? SCI_PointXFromPosition(hSci_, start) : 0;
    const int right =
        firstLine == lastLine ? SCI_PointXFromPosition(hSci_, end) + 1 : view->width();
    const QRect match(view->mapToGlobal(QPoint(left, top)),
                      view->mapToGlobal(QPoint(right, bottom - 1)));
    const QRect frame = frameGeometry();
    if (!frame.intersects(match)) return;
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    // Above the match when there is room on the screen, else below it.
    int y = match.top() - kClearance - frame.height();
    if (screen.isValid() && y < screen.top()) y = match.bottom() + 1 + kClearance;
    move(frame.left(), y);
}

void FindDialog::FocusBox(FindFocus focus) {
    QLineEdit* box = focus == FindFocus::Replacement ? replaceText_ : findText_;
    box->setFocus();
    box->selectAll();
}

void FindDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    if (enter && (plain || mods == Qt::ShiftModifier)) {
        // Enter on a button presses it; anywhere else it is Find Next, and Shift+Enter Find Prev.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && plain) {
            button->click();
            return;
        }
        FindForward = plain ? 1 : 0;
        Search();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DisplaySearch(QWidget* owner, SciHandle hSci, std::function<void()> saveSettings,
                   FindFocus focus) {
    if (OpenFindDialog() != nullptr) {
        openDialog->raise();
        openDialog->activateWindow();
        openDialog->FocusBox(focus);
        return;
    }
    const std::string selected = SCI_GetSelText(hSci);
    if (!selected.empty()) AppSettings.SearchTermD = TermFromEditor(selected);
    auto* dialog = new FindDialog(owner, hSci, std::move(saveSettings));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    openDialog = dialog;
    dialog->show();
    dialog->activateWindow();
    dialog->FocusBox(focus);
}

void SayInStatusLine(QWidget* window, const QString& text) {
    auto* main = window ? qobject_cast<QMainWindow*>(window->window()) : nullptr;
    if (main) main->statusBar()->showMessage(text, kMessageMs);
}

bool SciFindTextAndSay(QWidget* window, SciHandle hSci) {
    const FindResult result = SciFindNext(hSci);
    if (result == FindResult::Wrapped) SayInStatusLine(window, QStringLiteral("Wrapped"));
    if (result != FindResult::NotFound) return true;
    SayInStatusLine(window, QStringLiteral("Not found: ") + Shown(AppSettings.SearchTermD));
    return false;
}

FindDialog* OpenFindDialog() {
    // A closed dialog is only waiting to be deleted.
    return openDialog && openDialog->isVisible() ? openDialog.data() : nullptr;
}
