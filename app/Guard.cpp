/*
 * Shows the failure in a modal box, so the caller goes on only after it is closed.
 */
#include "app/Guard.h"

#include "app/MainWindow.h"

#include <QMessageBox>

void ReportCommandFailure(MainWindow& w, const QString& reason) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zorvane"),
                    QStringLiteral("The command could not be completed:\n\n") + reason,
                    QMessageBox::Ok, &w);
    // Keeps angle brackets in the reason literal.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
