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
    // Without a document (its start-up load failed) the remembered file, to try it again.
    const QFileInfo current(
        ShownPath(doc.FileName().empty() ? AppSettings.FileName : doc.FileName()));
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
    // Without a document, the remembered file's folder but not its name: that file was never
    // read, and a quick Enter must not put this text in its place.
    const bool none = doc.FileName().empty();
    const QFileInfo current(ShownPath(none ? AppSettings.FileName : doc.FileName()));
    const QString folder = current.absolutePath();
    dialog.setDirectory(!current.filePath().isEmpty() && QFileInfo(folder).isDir()
                            ? folder
                            : ShownPath(doc.ProgramFolder()));
    if (!none) dialog.selectFile(current.fileName());
    const auto path = Run(dialog);
    if (!path) return false;
    return SaveTo(doc, *path);
}
