#include "tools/CompileProgress.h"

#include <QLabel>
#include <QVBoxLayout>

CompileProgress::CompileProgress(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Compile and Execute"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* compiling = new QLabel(QStringLiteral("Compiling\u2026"), this);
    compiling->setObjectName(QStringLiteral("Compiling"));
    elapsed_ = new QLabel(this);
    elapsed_->setObjectName(QStringLiteral("Elapsed"));
    layout->addWidget(compiling);
    layout->addWidget(elapsed_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    clock_.start();
    elapsed_->setText(ElapsedText());
    tick_.setInterval(250);
    connect(&tick_, &QTimer::timeout, this, [this] { elapsed_->setText(ElapsedText()); });
    tick_.start();
}

QString CompileProgress::ElapsedText() const {
    const qint64 seconds = clock_.elapsed() / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
