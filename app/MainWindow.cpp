#include "app/MainWindow.h"

#include "app/Accelerators.h"
#include "app/Document.h"
#include "app/DropTarget.h"
#include "app/EditorView.h"
#include "app/Guard.h"
#include "app/Layout.h"
#include "app/Menus.h"
#include "app/OutsideChanges.h"
#include "app/RecentFiles.h"
#include "app/Toolbar.h"
#include "editor/SciSetup.h"
#include "settings/Settings.h"
#include "tools/CompileAndExecute.h"
#include "tools/ToolPaths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <utility>

// The icons live in the library's resources; a static library has to register them itself.
static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

void SetProgramFont() {
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 10));
}

MainWindow::MainWindow(std::string iniPath, std::string programFolder, QWidget* parent)
    : MainWindow(ProgramPaths{false, programFolder, std::move(iniPath), programFolder}, parent) {}

MainWindow::MainWindow(ProgramPaths paths, QWidget* parent)
    : QMainWindow(parent), paths_(std::move(paths)) {
    InitResources();
    setWindowTitle(QStringLiteral("Zorvane  v3.3"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/logo.svg")));
    move(300, 300);
    resize(370, 350);

    // No menu bar and no dock areas: the client widget starts at the window's top-left corner.
    hClient = new QWidget(this);
    hClient->setObjectName("Client");
    setCentralWidget(hClient);
    hStatusText = new QLabel(this);
    hStatusText->setObjectName("StatusLine");
    statusBar()->addWidget(hStatusText, 1);
    hCaretText = new QLabel(this);
    hCaretText->setObjectName("CaretPlace");
    statusBar()->addPermanentWidget(hCaretText);
    hEncodingText = new QLabel(this);
    hEncodingText->setObjectName("Encoding");
    statusBar()->addPermanentWidget(hEncodingText);
    statusBar()->setSizeGripEnabled(true);

    // The start-up sequence; later steps rely on earlier ones.
    CreateSubFolder(paths_.workBase);
    BuildCommandActions(*this);
    WindowGeometry geometry;
    LoadSettings(paths_.iniPath, paths_.programFolder, AppSettings, geometry);
    PlaceWindow(geometry.Left, geometry.Top, geometry.Width, geometry.Height);
    hSci = CreateSciControl(hClient);
    PutAcceleratorsFirst(hSci);
    document = new Document(this, hSci, paths_.programFolder);
    connect(document, &Document::TitleChanged, this, &QWidget::setWindowTitle);
    const auto showEncoding = [this](TextEncoding encoding) {
        hEncodingText->setText(QString::fromLatin1(EncodingName(encoding)));
    };
    connect(document, &Document::EncodingChanged, this, showEncoding);
    showEncoding(document->Encoding().encoding);
    CreateToolbar(*this);
    setWindowTitle(document->Title());
    LoadKeywords(paths_.programFolder + "files/keywords.txt");
    CreateContextMenus(*this);
    InitializeSci(hSci);
    SetSciFont(hSci);
    AcceptFileDrops(*this);
    // A document that cannot be read leaves the editor empty; the user hears why once the
    // window is up.
    Guarded(*this, [this] {
        if (auto error = LoadFile(*document, AppSettings.FileName))
            startupError_ = std::move(error);
    });
    SetUpEditorView(*this);
    SetUpRecentFiles(*this);
    SetMenus(*this);
    ResizeWindow(*this);
    // Runs once the event loop has shown the window and given it the focus, so whatever the
    // start-up left selected, the user starts with the caret at 0 and nothing selected.
    QTimer::singleShot(0, this, [this] { SCI_SetSel(hSci, 0, 0); });
}

MainWindow::~MainWindow() = default;

void MainWindow::PlaceWindow(int left, int top, int width, int height) {
    // The stored rectangle is the outer one; the frame is only known once the window is shown,
    // so the size is corrected for it then (showEvent).
    wantedOuterWidth_ = width;
    wantedOuterHeight_ = height;
    move(left, top);
    resize(std::max(width, 0), std::max(height, 0));
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    FitFrame();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ResizeWindow(*this);
    FitFrame();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (startupError_) {
        QTimer::singleShot(0, this, [this] {
            const FileError error = *startupError_;
            startupError_.reset();
            ReportOpenError(this, error);
        });
    }
    FitFrame();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Back from another program, which may have changed the file. Asked from the event loop,
    // not from inside the activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this,
                           [this] { Guarded(*this, [this] { CheckOutsideChange(*document); }); });
}

void MainWindow::FitFrame() {
    // The stored size is the outer one, frame included, and the settings save the outer one
    // again. A window manager frames the window only some time after it is shown, so the size
    // is corrected the first time the frame is known; until then the window has no frame and
    // its outer size is the stored one. Without a frame at all nothing needs correcting.
    if (frameFitted_ || !isVisible() || isMaximized() || isMinimized() || isFullScreen()) return;
    const QSize frame = frameGeometry().size() - size();
    if (frame == QSize(0, 0)) return;
    frameFitted_ = true;
    resize(std::max(wantedOuterWidth_ - frame.width(), 0),
           std::max(wantedOuterHeight_ - frame.height(), 0));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A running compile is ended first (the question says so), then the text is looked after.
    if (!ConfirmCancelCompileForClose()) {
        event->ignore();
        return;
    }
    bool close = false;
    Guarded(*this, [&] { close = SaveChangesFirst(*document); });
    if (!close) {
        event->ignore();
        return;
    }
    SaveAllSettings();
    event->accept();
}

void MainWindow::SaveAllSettings() {
    // A maximised or minimised window keeps the rectangle of the last save in the normal state.
    WindowGeometry geometry;
    const QRect frame = frameGeometry();
    geometry.Left = frame.x();
    geometry.Top = frame.y();
    geometry.Width = frame.width();
    geometry.Height = frame.height();
    const bool normal = !isMaximized() && !isMinimized();
    if (std::optional<std::string> error =
            SaveSettings(paths_.iniPath, AppSettings, normal ? &geometry : nullptr)) {
        QMessageBox::warning(this, QStringLiteral("Zorvane"), QString::fromStdString(*error));
    }
}
