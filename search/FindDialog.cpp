#include "search/FindDialog.h"

#include "search/SciFindText.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

QPointer<FindDialog> openDialog;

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

} // namespace

FindDialog::FindDialog(QWidget* owner, SciHandle hSci, std::function<void()> saveSettings)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      hSci_(hSci), saveSettings_(std::move(saveSettings)) {
    setObjectName("FindDialog");
    setWindowTitle(QStringLiteral("Find"));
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
    caseSensitive_ = new QCheckBox(QStringLiteral("Case Sensitive"), this);
    caseSensitive_->setObjectName("CaseSensitive");
    caseSensitive_->setChecked(FindMatchCase == 1);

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
    caseSensitive_->setGeometry(10, 70, std::max(100, caseSensitive_->sizeHint().width()), 20);
    setFixedSize(buttonLeft + buttonWidth + 10, 100);

    // The search term follows every keystroke; the replacement only a Replace.
    connect(findText_, &QLineEdit::textChanged, this, [](const QString& text) {
        AppSettings.SearchTermD = CutSettingText(text.toStdString());
    });
    connect(caseSensitive_, &QCheckBox::toggled, this,
            [](bool checked) { FindMatchCase = checked ? 1 : 0; });
    connect(findNext, &QPushButton::clicked, this, [this] {
        FindForward = 1;
        SciFindText(hSci_);
    });
    connect(findPrev, &QPushButton::clicked, this, [this] {
        FindForward = 0;
        SciFindText(hSci_);
    });
    connect(replace, &QPushButton::clicked, this, &FindDialog::Replace);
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
    if (SelectionIsMatch(hSci_)) SCI_ReplaceSel(hSci_, TermToEditor(AppSettings.ReplaceTermD));
    SciFindText(hSci_);
}

void FindDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        // Esc closes the dialog and searches once more in the last direction.
        const SciHandle hSci = hSci_;
        done(QDialog::Rejected);
        SciFindText(hSci);
        return;
    }
    if (plain && enter) {
        // Enter on a button presses it; anywhere else it searches in the last direction.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            SciFindText(hSci_);
        return;
    }
    QDialog::keyPressEvent(event);
}

void DisplaySearch(QWidget* owner, SciHandle hSci, std::function<void()> saveSettings) {
    if (OpenFindDialog() != nullptr) {
        openDialog->raise();
        openDialog->activateWindow();
        return;
    }
    const std::string selected = SCI_GetSelText(hSci);
    if (!selected.empty()) AppSettings.SearchTermD = TermFromEditor(selected);
    auto* dialog = new FindDialog(owner, hSci, std::move(saveSettings));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    openDialog = dialog;
    dialog->show();
    dialog->activateWindow();
}

FindDialog* OpenFindDialog() {
    // A closed dialog is only waiting to be deleted.
    return openDialog && openDialog->isVisible() ? openDialog.data() : nullptr;
}
