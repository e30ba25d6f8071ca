#include "tools/CompileProgress.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

CompileProgress::CompileProgress(QWidget* owner, std::function<void()> cancel)
    : QDialog(owner), cancel_(std::move(cancel)) {
    setWindowTitle(QStringLiteral("Compile and Execute"));
    // Not modal: a modal box would keep the window system's close request from the window
    // behind it. Input is kept out of that window by disabling its controls instead.
    setWindowModality(Qt::NonModal);
    auto* layout = new QVBoxLayout(this);
    compiling_ = new QLabel(QStringLiteral("Compiling\u2026"), this);
    compiling_->setObjectName(QStringLiteral("Compiling"));
    elapsed_ = new QLabel(this);
    elapsed_->setObjectName(QStringLiteral("Elapsed"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    cancelButton_ = buttons->button(QDialogButtonBox::Cancel);
    // Enter typed on into the editor as the box comes up does not cancel; Esc does.
    cancelButton_->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &CompileProgress::reject);
    layout->addWidget(compiling_);
    layout->addWidget(elapsed_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    clock_.start();
    elapsed_->setText(ElapsedText());
    tick_.setInterval(250);
    connect(&tick_, &QTimer::timeout, this, [this] { elapsed_->setText(ElapsedText()); });
    tick_.start();
    if (owner) HoldOffOwnerInput(owner->window());
}

CompileProgress::~CompileProgress() {
    for (const QPointer<QWidget>& control : heldOff_)
        if (control) control->setEnabled(true);
    if (ownerFocus_) ownerFocus_->setFocus(Qt::OtherFocusReason);
}

void CompileProgress::HoldOffOwnerInput(QWidget* window) {
    ownerFocus_ = window->focusWidget();
    // Every child of the window but this box: its client area, toolbar and status bar, and
    // the windows it owns, such as Find and Replace. The window itself stays enabled.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == this || !child->isEnabled()) continue;
        child->setEnabled(false);
        heldOff_.emplace_back(child);
    }
}

QString CompileProgress::ElapsedText() const {
    const qint64 seconds = clock_.elapsed() / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void CompileProgress::reject() {
    if (cancelAsked_) return;
    cancelAsked_ = true;
    compiling_->setText(QStringLiteral("Cancelling\u2026"));
    cancelButton_->setEnabled(false);
    if (cancel_) cancel_();
}
