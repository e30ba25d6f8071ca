#include "app/SettingsReport.h"

#include "app/StatusLine.h"
#include "settings/Settings.h"

#include <QMessageBox>

#include <string>

std::string SettingsReportText(const SettingsRecord& s) {
    // One blank after every colon, before a minus sign too.
    return "Manage blank lines: " + YesNo(s.ManageBlankLines) + "\r\n" +
           "Standard Comments: " + YesNo(s.StdComment) + "\r\n" +
           "Remove Plain Blanks: " + YesNo(s.RemoveBlanks) + "\r\n\r\n" +
           "Comment pad: " + std::to_string(s.CommentPad) + "\r\n" +
           "Indentation size: " + std::to_string(s.IndentSize) + "\r\n" +
           "Max consecutive blank lines: " + std::to_string(s.maxB) + "\r\n" +
           "Blank lines preceding procedures: " + std::to_string(s.procB);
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
