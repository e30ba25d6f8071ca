#include "app/SettingsReport.h"

#include "app/StatusLine.h"
#include "settings/Settings.h"

#include <QMessageBox>

std::string SettingsReportText(const SettingsRecord& s) {
    // The label texts are the program's own, "Identation" and the missing space included.
    return "Manage blank lines: " + YesNo(s.ManageBlankLines) + "\r\n" +
           "Standard Comments:" + YesNo(s.StdComment) + "\r\n" +
           "Remove Plain Blanks: " + YesNo(s.RemoveBlanks) + "\r\n\r\n" +
           "Comment pad:" + SignedNumber(s.CommentPad) + "\r\n" +
           "Identation size:" + SignedNumber(s.IndentSize) + "\r\n" +
           "Max consecutive blank lines:" + SignedNumber(s.maxB) + "\r\n" +
           "Blank lines preceding procedures:" + SignedNumber(s.procB);
}

void ShowReport() {
    // A Qt label breaks lines at LF and would draw the CR: show the lines with LF alone.
    QString text = QString::fromStdString(SettingsReportText(AppSettings));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Information, QStringLiteral("Settings"), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
