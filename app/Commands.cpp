#include "app/Commands.h"

#include "app/Accelerators.h"
#include "app/CommandTable.h"
#include "app/Guard.h"
#include "app/MainWindow.h"
#include "app/Menus.h"
#include "app/OptionMenus.h"
#include "app/StructureStatus.h"
#include "editor/SciSetup.h"
#include "settings/FormatSettings.h"
#include "settings/Settings.h"
#include "tools/CompileAndExecute.h"

namespace {

// Indent and Outdent move lines by the formatter's indent, so the editor follows the settings.
void ChooseValue(MainWindow& w, int& setting, int value) {
    setting = value;
    SetMenus(w);
    SetSciIndent(w.hSci);
}

void RunCommand(MainWindow& w, int id) {
    const std::size_t reportLine = TakeStructureReport(w);
    for (const NumberMenuRow& row : kNumberMenus)
        if (id >= row.first && id <= row.last)
            return ChooseValue(w, RecordValue(AppSettings, *FindOption(row.key)), id - row.first);
    // Controls, the separator and unknown identifiers have no row.
    if (const CommandRow* row = FindCommand(id)) row->run(w, reportLine);
}

// A tool-tip: what the button does and the key that runs it.
std::string WithKey(const char* what, const std::optional<std::string>& key) {
    return key ? std::string(what) + " (" + *key + ")" : std::string(what);
}

} // namespace

std::function<void(int id)> DispatchSpy;

void Dispatch(MainWindow& w, int id) {
    if (DispatchSpy) return DispatchSpy(id);
    // A compile waits for its compiler with the windows still repainting; nothing else runs
    // before it ends.
    if (CompileRunning()) return;
    Guarded(w, [&] { RunCommand(w, id); });
}

std::optional<std::string> ToolTipText(int id) {
    const CommandRow* row = FindCommand(id);
    if (!row || !row->icon) return std::nullopt; // everything that is not a button
    const char* what = row->tipNow ? row->tipNow() : row->tip;
    if (row->editorKey) return WithKey(what, std::string(row->editorKey));
    return WithKey(what, KeyText(row->tipKeyOf != 0 ? row->tipKeyOf : id));
}
