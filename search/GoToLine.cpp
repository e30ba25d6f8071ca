#include "search/GoToLine.h"

#include "editor/SciFolds.h"

#include "editor/Beep.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

GoToLineBox::GoToLineBox(const QString& initial, QWidget* parent)
    : QDialog(parent), lineField_(new QLineEdit(initial, this)) {
    setWindowTitle(QStringLiteral("Go To Line"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    lineField_->setFixedWidth(100);
    ok->setFixedWidth(60);
    cancel->setFixedWidth(60);
    auto* label = new QLabel(QStringLiteral("Line number:"), this);
    label->setBuddy(lineField_);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(lineField_, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(ok, 0, 1);
    grid->addWidget(cancel, 1, 1);
    grid->setColumnStretch(0, 1);
    setFixedSize(200, sizeHint().height());

    // The field comes first in the tab order, so it takes the focus when the box opens.
    lineField_->selectAll();
    lineField_->setFocus();
}

QString GoToLineBox::LineText() const {
    return lineField_->text();
}

namespace {

// Centred on the main window, kept on the window's screen.
void PlaceBox(GoToLineBox& box, const QWidget* mainWindow) {
    const QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    QRect frame = box.frameGeometry();
    if (mainWindow)
        frame.moveCenter(mainWindow->frameGeometry().center());
    else if (screen)
        frame.moveCenter(screen->availableGeometry().center());
    if (screen) {
        const QRect room = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), room.left(),
                                  std::max(room.left(), room.right() - frame.width() + 1)));
        frame.moveTop(std::clamp(frame.top(), room.top(),
                                 std::max(room.top(), room.bottom() - frame.height() + 1)));
    }
    box.move(frame.topLeft());
}

} // namespace

void GoToLine(QWidget* mainWindow, SciHandle hSci, std::size_t proposed) {
    const int offered = proposed != 0 ? static_cast<int>(proposed) : AppSettings.LastGoTo;
    GoToLineBox box(QString::fromStdString(FormatIniNumber(offered)), mainWindow);
    PlaceBox(box, mainWindow);
    // Modal to the whole program: while this waits, the main window can neither be closed (taking
    // the editor with it) nor open a second box.
    if (box.exec() != QDialog::Accepted) return;
    // Text crosses to the byte side as Latin-1; anything beyond it is no digit either way.
    const QByteArray answer = box.LineText().toLatin1();
    if (answer.isEmpty()) return;

    // The test comes before the rounding: 0.6 is refused, though it would round to 1.
    const double number =
        ReadIniValue(std::string_view(answer.constData(), static_cast<size_t>(answer.size())));
    if (number < 1) {
        Beep();
        return;
    }
    AppSettings.LastGoTo = RoundIniNumber(number);
    // A line in a folded block is shown first.
    SCI_ShowLine(hSci, AppSettings.LastGoTo - 1);
    SCI_GotoLine(hSci, AppSettings.LastGoTo - 1);
    SCI_SetFirstVisibleLine(hSci, AppSettings.LastGoTo - 1);
}
