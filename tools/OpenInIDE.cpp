/*
 * Writes the editor's text to the source file and starts the chosen IDE on it. The order is fixed:
 * the IDE's path is checked, the source is written, then the IDE is started, and a failure at one
 * step shows its box and skips the rest.
 */
#include "tools/OpenInIDE.h"

#include "settings/Settings.h"
#include "tools/Launch.h"
#include "tools/ToolErrors.h"
#include "tools/ToolPaths.h"

#include <QFileInfo>
#include <QMessageBox>

namespace {

// Says which path is set, or that none is, and where another one is chosen.
void IdeNotFound(QWidget* owner, const QString& ide) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Open in IDE"),
                    ide.isEmpty() ? QStringLiteral("No PowerBASIC IDE is set.")
                                  : QStringLiteral("PowerBASIC IDE not found: %1").arg(ide),
                    QMessageBox::Ok, owner);
    box.setInformativeText(QStringLiteral("Choose the IDE with Run \u25B8 Select IDE."));
    box.exec();
}

} // namespace

void OpenInIDE(QWidget* owner, SciHandle hSci, const std::string& programFolder,
               const FileEncoding& encoding) {
    const QString ide = SettingPath(AppSettings.PathIDE);
    // NamesFile is false for an empty path too, which is why IdeNotFound has a wording for it.
    if (!NamesFile(ide)) return IdeNotFound(owner, ide);
    const QString caption = QStringLiteral("Open in IDE");
    if (const auto error = WriteSource(hSci, programFolder, encoding)) {
        // Text the encoding cannot hold gets its own box here. The other write errors get a
        // number, with ENOENT becoming 76 if the folder is missing and 53 if it is there.
        if (ReportUnstorableSource(owner, caption, *error)) return;
        const int number = ErrorNumber(error->code, FolderMissing(SettingPath(error->path)));
        return ShowToolError(owner, caption, number);
    }
    // The relative name resolves against the IDE's current folder: the program's folder.
    const QString program = QFileInfo(ide).absoluteFilePath();
    if (const auto failure = StartDetached(program, {QString::fromLatin1(kRelativeSource)},
                                           SettingPath(programFolder))) {
        // The explanation from StartDetached is only the system's reason; ToolStartFailure puts
        // the tool's path to it, or replaces it when the kind of file tells more.
        const StartFailure why = ToolStartFailure(program, failure->explanation);
        ShowToolError(owner, caption, why.number, why.explanation);
    }
}
