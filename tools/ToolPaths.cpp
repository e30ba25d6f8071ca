#include "tools/ToolPaths.h"

#include "editor/SciEncoding.h"
#include "fileio/AtomicWrite.h"
#include "fileio/PathChanges.h"
#include "settings/Settings.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QToolButton>

#include <cerrno>

#include <string_view>
#include <utility>

std::string WorkFolder(const std::string& programFolder) {
    return programFolder + "tempfiles";
}

std::string SourcePath(const std::string& programFolder) {
    return programFolder + kRelativeSource;
}

void CreateSubFolder(const std::string& programFolder) {
    // One level only: the program's folder exists. An existing folder is no failure, and any
    // other failure shows when something is written into it.
    MakeFolder(WorkFolder(programFolder));
}

const std::string& IncludeFolder(const SettingsRecord& settings) {
    return settings.UseVelmont != 0 ? settings.PathIncludeVM : settings.PathIncludePB;
}

QString SettingPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

bool NamesFile(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

std::optional<FileError> WriteSource(SciHandle hSci, const std::string& programFolder,
                                     const FileEncoding& encoding) {
    std::string ansi;
    EncodedText encoded;
    if (const auto first = SCI_EncodedText(hSci, encoding, ansi, encoded))
        return FileError{SourcePath(programFolder),
                         EILSEQ,
                         UnstorableLine(hSci, *first) +
                             ". The tools get this document in Windows-1252: remove them, or "
                             "save the document as UTF-8 first.",
                         {}};
    const std::string_view pieces[] = {encoded.byteOrderMark, encoded.text, "\r\n"};
    return WriteFileAtomically(SourcePath(programFolder), pieces);
}

bool ReportUnstorableSource(QWidget* owner, const QString& caption, const FileError& error) {
    if (error.code != EILSEQ || !error.step.empty()) return false;
    QMessageBox box(QMessageBox::Warning, caption, QString::fromStdString(error.reason),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return true;
}

namespace {

// Stores a chosen path in its setting. A text setting keeps at most 259 characters; a longer
// path would come back cut at the next start and name something else, so it is refused.
void Store(QWidget* owner, const QString& path, std::string& field) {
    std::string bytes = QFile::encodeName(path).toStdString();
    if (FitsSettingText(bytes)) {
        field = std::move(bytes);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zorvane"),
                    QStringLiteral("Cannot use the path:\n\n") + path +
                        QStringLiteral(": the path is longer than 259 characters"),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Owned by the main window, 100 pixels right of and below its top-left corner.
void Place(QFileDialog& dialog, QWidget* owner, const QString& title) {
    dialog.setWindowTitle(title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (owner) dialog.move(owner->frameGeometry().topLeft() + QPoint(100, 100));
}

// The chosen path, or "" when the dialog was cancelled.
QString Chosen(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

void SelectProgram(QWidget* owner, const QString& title, const QString& description,
                   std::string& field) {
    QFileDialog dialog(owner);
    Place(dialog, owner, title);
    // Any letter case, as on the system the tools come from; the dialog shows the description.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(description + QStringLiteral(" (*.[eE][xX][eE])"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("exe"));
    // The dialog starts at the current program when there is one; otherwise the file name is
    // empty, in the folder the setting names if it names one.
    const QFileInfo current(SettingPath(field));
    if (current.isFile()) {
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    } else if (current.isDir()) {
        dialog.setDirectory(current.absoluteFilePath());
    }
    const QString path = Chosen(dialog);
    if (!path.isEmpty()) Store(owner, path, field);
}

void SelectFolder(QWidget* owner, std::string& field) {
    QFileDialog dialog(owner);
    Place(dialog, owner, QStringLiteral("Select Path to Include Files"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Choosing a folder makes none: the model is read-only and the New Folder button goes.
    dialog.setOption(QFileDialog::ReadOnly);
    if (auto* newFolder = dialog.findChild<QToolButton*>(QStringLiteral("newFolderButton")))
        newFolder->hide();
    const QFileInfo current(SettingPath(field));
    if (current.isDir()) dialog.setDirectory(current.absoluteFilePath());
    QString path = Chosen(dialog);
    // Kept without a trailing separator, except for the root itself.
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    if (!path.isEmpty()) Store(owner, path, field);
}

} // namespace

void SelectIDE(QWidget* owner) {
    SelectProgram(owner, QStringLiteral("Select IDE"), QStringLiteral("IDE"), AppSettings.PathIDE);
}

void SelectCompiler(QWidget* owner) {
    SelectProgram(owner, QStringLiteral("Select Compiler"), QStringLiteral("Compiler"),
                  AppSettings.PathCompiler);
}

void SelectPBFolder(QWidget* owner) {
    SelectFolder(owner, AppSettings.PathIncludePB);
}

void SelectVelmontFolder(QWidget* owner) {
    SelectFolder(owner, AppSettings.PathIncludeVM);
}
