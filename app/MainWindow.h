// The program's one top-level window: toolbar, editor and status line.
#pragma once

#include "app/Menus.h"
#include "app/ProgramPaths.h"
#include "editor/SciOps.h"
#include "fileio/FileError.h"

#include <QMainWindow>

#include <map>
#include <optional>
#include <string>
#include <vector>

class Document;
class OutlineWatcher;
class ProcedureList;
class QLabel;
class QToolBar;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // Runs the whole start-up sequence with the program's folders.
    explicit MainWindow(ProgramPaths paths, QWidget* parent = nullptr);
    // A portable program: iniPath is the settings file; programFolder (with its trailing
    // separator) is where files/ lives, what the default document path starts with and where the
    // work folder is made.
    MainWindow(std::string iniPath, std::string programFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    const std::string& IniPath() const { return paths_.iniPath; }
    const std::string& ProgramFolder() const { return paths_.programFolder; }
    // Holds the work folder "tempfiles"; with its trailing separator.
    const std::string& WorkBase() const { return paths_.workBase; }
    // Writes the settings file now, with the window's rectangle; a failure is shown.
    void SaveAllSettings();

    // The window-level handles, owned through Qt parenthood for the whole run. hClient is the
    // client area the layout works in: it starts at the window's top-left corner.
    QWidget* hClient = nullptr;
    SciHandle hSci = nullptr;
    QToolBar* hToolbar = nullptr; // replaced at every rebuild
    QLabel* hStatusText = nullptr;
    QLabel* hCaretText = nullptr;      // "Ln 12, Col 5" of the caret, before the encoding
    QLabel* hEncodingText = nullptr;   // at the status bar's end: the document's "ANSI" or "UTF-8"
    OutlineWatcher* outline = nullptr; // the folds and procedures of the engine's outline
    ProcedureList* procedures = nullptr; // beside the editor while AppSettings.ProcedureList
    Document* document = nullptr;        // the file in the editor; its title is the window's
    ContextMenus menus;
    // The line of the structure report the status line shows after a Format, 0 for none.
    std::size_t structureLine = 0;
    std::map<int, QAction*> actions; // the one action of each command, by its command

  protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void PlaceWindow(int left, int top, int width, int height);
    void FitFrame();

    ProgramPaths paths_;
    int wantedOuterWidth_ = 0;
    int wantedOuterHeight_ = 0;
    bool frameFitted_ = false; // the stored outer size has been matched by the real frame
    std::optional<FileError> startupError_; // reported once the window is shown
};

// The program's default font for every window: Tahoma, 10 points.
void SetProgramFont();
