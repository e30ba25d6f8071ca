// The Open and Save As dialogs of the documents.
#include "app/Document.h"

#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace {

// Any letter case, as PowerBASIC files often are named "MAIN.BAS"; the dialog shows only the
// description.
const QString kPatterns = QStringLiteral(" (*.[bB][aA][sS] *.[iI][nN][cC])");

// A file dialog owned by the main window, 100 pixels right of and below its top-left corner.
void Prepare(QFileDialog& dialog, QWidget* owner, const QString& title, const QString& filter) {
    dialog.setWindowTitle(title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(filter + kPatterns);
    dialog.move(owner->frameGeometry().topLeft() + QPoint(100, 100));
}

// The chosen path, or nothing when the dialog was cancelled.
std::optional<std::string> Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    return QFile::encodeName(files.front()).toStdString();
}

} // namespace

void SelectAndOpen(Document& doc) {
    QFileDialog dialog(doc.Owner());
    Prepare(dialog, doc.Owner(), QStringLiteral("Open"),
            QStringLiteral("Source Code (*.bas,*.inc)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QFileInfo current(ShownPath(doc.FileName()));
    dialog.setDirectory(current.isFile() ? current.absolutePath() : ShownPath(doc.ProgramFolder()));
    dialog.selectFile(current.fileName());
    const auto path = Run(dialog);
    // Asked once the user has chosen a file, so a cancelled dialog asks nothing.
    if (!path || !SaveChangesFirst(doc)) return;
    if (const auto error = LoadFile(doc, *path, MissingFile::Fail))
        ReportOpenError(doc.Owner(), *error);
}

bool SaveAsFile(Document& doc) {
    QFileDialog dialog(doc.Owner());
    Prepare(dialog, doc.Owner(), QStringLiteral("Save As"),
            QStringLiteral("Source Code Files (*.bas,*.inc)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("bas"));
    const QFileInfo current(ShownPath(doc.FileName()));
    const QString folder = current.absolutePath();
    dialog.setDirectory(QFileInfo(folder).isDir() ? folder : ShownPath(doc.ProgramFolder()));
    dialog.selectFile(current.fileName());
    const auto path = Run(dialog);
    if (!path) return false;
    if (const auto error = SaveFile(doc, *path)) {
        if (!SaveCancelled(*error)) ReportSaveError(doc.Owner(), *error);
        return false;
    }
    return true;
}
