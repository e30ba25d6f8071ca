#include "tools/OpenInIDE.h"

#include "editor/Beep.h"
#include "settings/Settings.h"
#include "tools/Launch.h"
#include "tools/ToolErrors.h"
#include "tools/ToolPaths.h"

#include <QFileInfo>

void OpenInIDE(QWidget* owner, SciHandle hSci, const std::string& programFolder,
               const FileEncoding& encoding) {
    const QString ide = SettingPath(AppSettings.PathIDE);
    if (!NamesFile(ide)) return Beep();
    const QString caption = QStringLiteral("Open in IDE");
    if (const auto error = WriteSource(hSci, programFolder, encoding)) {
        if (ReportUnstorableSource(owner, caption, *error)) return;
        const int number = ErrorNumber(error->code, FolderMissing(SettingPath(error->path)));
        return ShowToolError(owner, caption, number);
    }
    // The relative name resolves against the IDE's current folder: the program's folder.
    const QString program = QFileInfo(ide).absoluteFilePath();
    if (const auto failure = StartDetached(program, {QString::fromLatin1(kRelativeSource)},
                                           SettingPath(programFolder))) {
        const StartFailure why = ToolStartFailure(program, failure->explanation);
        ShowToolError(owner, caption, why.number, why.explanation);
    }
}
