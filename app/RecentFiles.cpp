/*
 * Keeps the recent files in eight separate settings fields but works on them as one vector:
 * RecentFiles gathers the fields, the callers reorder or shorten the vector, and SetRecentFiles
 * writes it back. SetUpRecentFiles ties this to the window, so a title change updates the list and
 * opening the menu rebuilds its items from the settings. Choosing an item leads to OpenRecentFile.
 */
#include "app/RecentFiles.h"

#include "app/Document.h"
#include "app/Guard.h"
#include "app/MainWindow.h"
#include "settings/Settings.h"

#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>
#include <array>

namespace {

// Latest first: the order here is the order of the list and of the menu numbers.
constexpr std::array<std::string SettingsRecord::*, kMostRecentFiles> kFields = {
    &SettingsRecord::Recent1, &SettingsRecord::Recent2, &SettingsRecord::Recent3,
    &SettingsRecord::Recent4, &SettingsRecord::Recent5, &SettingsRecord::Recent6,
    &SettingsRecord::Recent7, &SettingsRecord::Recent8};

// The items the list added to the menu, taken out again before it is shown anew.
void FillMenu(MainWindow& w, QMenu* menu) {
    // actions() returns a list of its own, so removing items from the menu does not disturb this
    // loop. Items without the "recent" mark belong to others and stay.
    for (QAction* item : menu->actions()) {
        if (!item->property("recent").toBool()) continue;
        menu->removeAction(item);
        item->deleteLater();
    }
    const std::vector<std::string> files = RecentFiles(AppSettings);
    if (files.empty()) return;
    QAction* separator = menu->addSeparator();
    separator->setProperty("recent", true);
    int number = 0;
    for (const std::string& file : files) {
        QAction* item =
            menu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(ShownPath(file)));
        item->setProperty("recent", true);
        item->setObjectName(QStringLiteral("Recent%1").arg(number));
        // The path is captured by value because the vector it comes from is gone when the item is
        // triggered.
        QObject::connect(item, &QAction::triggered, &w,
                         [&w, file] { Guarded(w, [&] { OpenRecentFile(w, file); }); });
    }
}

} // namespace

// Empty fields are skipped, so a gap between the fields closes up in the result.
std::vector<std::string> RecentFiles(const SettingsRecord& s) {
    std::vector<std::string> files;
    for (const auto field : kFields)
        if (!(s.*field).empty()) files.push_back(s.*field);
    return files;
}

// Writes all eight fields: with three files, Recent4 to Recent8 are emptied, so no old entry
// survives a shorter list.
void SetRecentFiles(SettingsRecord& s, const std::vector<std::string>& files) {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        s.*kFields[i] = i < files.size() ? files[i] : "";
}

void RememberRecentFile(SettingsRecord& s, const std::string& path) {
    if (path.empty()) return;
    std::vector<std::string> files = RecentFiles(s);
    // Taking the path out first makes this a move to the front: b opened from a, b, c gives b, a,
    // c.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), CutSettingText(path));
    if (files.size() > kMostRecentFiles) files.resize(kMostRecentFiles);
    SetRecentFiles(s, files);
}

void SetUpRecentFiles(MainWindow& w) {
    const auto remember = [&w] { RememberRecentFile(AppSettings, w.document->FileName()); };
    QObject::connect(w.document, &Document::TitleChanged, &w, remember);
    // Called once directly for the file the document already has, since the connection only
    // reports later changes.
    remember();
    QMenu* menu = w.menus.hMenuOpen;
    if (menu != nullptr)
        QObject::connect(menu, &QMenu::aboutToShow, &w, [&w, menu] { FillMenu(w, menu); });
}

void OpenRecentFile(MainWindow& w, const std::string& path) {
    // Checked before the user is asked about unsaved changes, so a missing file costs no needless
    // question. A folder of that name counts as missing too.
    if (!QFileInfo(ShownPath(path)).isFile()) {
        std::vector<std::string> files = RecentFiles(AppSettings);
        files.erase(std::remove(files.begin(), files.end(), path), files.end());
        SetRecentFiles(AppSettings, files);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Open"),
                        QStringLiteral("%1 was not found.").arg(ShownPath(path)), QMessageBox::Ok,
                        &w);
        box.setInformativeText(QStringLiteral("It is taken off the list of recent files."));
        box.exec();
        return;
    }
    if (!SaveChangesFirst(*w.document)) return;
    if (const auto error = LoadFile(*w.document, path, MissingFile::Fail))
        ReportOpenError(&w, *error);
}
