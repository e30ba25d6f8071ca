// The Open and Save As dialogs of the documents.
#include "app/Document.h"

#include "app/MainWindow.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Any letter case, as PowerBASIC files often are named "MAIN.BAS"; the dialog shows only the
// description.
const QString kPatterns = QStringLiteral(" (*.[bB][aA][sS] *.[iI][nN][cC])");

// A file dialog owned by the main window, 100 pixels right of and below its top-left corner.
void Prepare(QFileDialog& dialog, MainWindow& w, const QString& title, const QString& filter) {
    dialog.setWindowTitle(title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(filter + kPatterns);
    dialog.move(w.frameGeometry().topLeft() + QPoint(100, 100));
}

// The chosen path, or nothing when the dialog was cancelled.
std::optional<std::string> Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    return QFile::encodeName(files.front()).toStdString();
}

QString Current() {
    return QFile::decodeName(QByteArray::fromStdString(AppSettings.FileName));
}

} // namespace

void SelectAndOpen(MainWindow& w) {
    QFileDialog dialog(&w);
    Prepare(dialog, w, QStringLiteral("Open"), QStringLiteral("Source Code (*.bas,*.inc)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QFileInfo current(Current());
    dialog.setDirectory(current.isFile()
                            ? current.absolutePath()
                            : QFile::decodeName(QByteArray::fromStdString(w.ProgramFolder())));
    dialog.selectFile(current.fileName());
    if (const auto path = Run(dialog)) {
        if (const auto error = LoadFile(w, *path, MissingFile::Fail)) ReportOpenError(w, *error);
    }
}

void SaveAsFile(MainWindow& w) {
    QFileDialog dialog(&w);
    Prepare(dialog, w, QStringLiteral("Save As"),
            QStringLiteral("Source Code Files (*.bas,*.inc)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("bas"));
    const QFileInfo current(Current());
    const QString folder = current.absolutePath();
    dialog.setDirectory(QFileInfo(folder).isDir()
                            ? folder
                            : QFile::decodeName(QByteArray::fromStdString(w.ProgramFolder())));
    dialog.selectFile(current.fileName());
    if (const auto path = Run(dialog)) {
        if (const auto error = SaveFile(w, *path)) ReportSaveError(w, *error);
    }
}
