#include "app/Toolbar.h"

#include "app/Accelerators.h"
#include "app/Commands.h"
#include "app/Layout.h"
#include "app/MainWindow.h"
#include "settings/Settings.h"

#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <vector>

const std::array<ToolbarEntry, 26> ToolbarEntries = {{
    {IDC_Open, true},    {IDC_SaveAs, true},   {0, false},
    {IDC_Clear, false},  {IDC_CopyAll, false}, {IDC_Paste, false},
    {0, false},          {IDC_Find, false},    {0, true},
    {IDC_Plain, true},   {IDC_Format, true},   {IDC_Undo, false},
    {IDC_Redo, false},   {0, false},           {IDC_Quote, true},
    {IDC_UnQuote, true}, {IDC_Indent, true},   {IDC_Outdent, true},
    {0, true},           {IDC_IDE, true},      {IDC_Run, true},
    {0, true},           {IDC_Font, false},    {IDC_Settings, true},
    {0, true},           {IDC_Help, true},
}};

namespace {

constexpr int IconSize = 24;
constexpr int SeparatorWidth = 19;
constexpr int CaptionPoints = 8; // toolbar captions are drawn smaller than the window's text

// Separators as wide as the program's toolbar has always drawn them.
class ToolbarStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ToolBarSeparatorExtent) return SeparatorWidth;
        // The toolbar has to fit its height allowance: no frame or margin around the buttons.
        if (metric == PM_ToolBarFrameWidth || metric == PM_ToolBarItemMargin) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Answers each button's tool-tip request with the command's text at that moment, so the Plain
// text follows RemoveBlanks and IDE and Run show none (Qt would fall back to the caption).
class ToolTipFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* button = qobject_cast<QToolButton*>(watched);
        if (!button || !button->defaultAction()) return false;
        std::optional<std::string> text = ToolTipText(button->defaultAction()->data().toInt());
        if (text) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               QString::fromStdString(*text), button);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
};

std::vector<QToolButton*> Buttons(const QToolBar* bar) {
    std::vector<QToolButton*> buttons;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator()) continue;
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            buttons.push_back(button);
    }
    return buttons;
}

// The toolbar's keys while one of its buttons has the focus.
class ToolbarKeys : public QObject {
  public:
    ToolbarKeys(MainWindow& w, QObject* parent) : QObject(parent), w_(w) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* button = qobject_cast<QToolButton*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!button || !w_.hToolbar || (key->modifiers() & ~Qt::KeypadModifier) != 0) return false;
        switch (key->key()) {
        case Qt::Key_Left: return Step(button, -1);
        case Qt::Key_Right: return Step(button, 1);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (button->defaultAction()) button->defaultAction()->trigger();
            return true;
        case Qt::Key_Down:
            if (button->menu()) button->showMenu();
            return true;
        case Qt::Key_Escape:
            if (w_.hSci) w_.hSci->setFocus(Qt::ShortcutFocusReason);
            return true;
        default: return false;
        }
    }

  private:
    // The next button in the direction, round from one end to the other.
    bool Step(QToolButton* from, int direction) {
        const std::vector<QToolButton*> buttons = Buttons(w_.hToolbar);
        const auto at = std::find(buttons.begin(), buttons.end(), from);
        if (at == buttons.end()) return false;
        const auto n = static_cast<std::ptrdiff_t>(buttons.size());
        const std::ptrdiff_t next = ((at - buttons.begin()) + direction + n) % n;
        buttons[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
        return true;
    }
    MainWindow& w_;
};

QMenu* DropDownMenu(const MainWindow& w, int command) {
    switch (command) {
    case IDC_Open: return w.menus.hMenuOpen;
    case IDC_Run: return w.menus.hMenuRun;
    case IDC_Settings: return w.menus.hMenuSettings;
    default: return nullptr;
    }
}

} // namespace

void CreateToolbar(MainWindow& w) {
    if (w.hToolbar) {
        // The rebuild may be running inside the old toolbar's own menu: let that return first.
        w.hToolbar->hide();
        w.hToolbar->deleteLater();
        w.hToolbar = nullptr;
    }
    const bool captions = AppSettings.ToolbarText != 0;
    const bool minimal = AppSettings.MiniBar != 0;

    auto* bar = new QToolBar(w.hClient);
    bar->setObjectName("Toolbar");
    auto* style = new ToolbarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(IconSize, IconSize));
    QFont captionFont = bar->font();
    captionFont.setPointSize(CaptionPoints);
    bar->setFont(captionFont);
    bar->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    auto* tips = new ToolTipFilter(bar);
    auto* keys = new ToolbarKeys(w, bar);

    for (const ToolbarEntry& entry : ToolbarEntries) {
        if (minimal && !entry.minimal) continue;
        QAction* command = CommandAction(w, entry.command);
        if (!command) {
            bar->addSeparator();
            continue;
        }
        // The button runs the command's own action; the toolbar's entry for it carries the
        // caption the setting asks for.
        auto* button = new QToolButton(bar);
        button->setAutoRaise(true);
        button->setIconSize(bar->iconSize());
        button->setToolButtonStyle(bar->toolButtonStyle());
        button->setDefaultAction(command);
        button->installEventFilter(tips);
        button->installEventFilter(keys);
        // Reached with F10 and the arrow keys, never with Tab or a click.
        button->setFocusPolicy(Qt::NoFocus);
        QAction* place = bar->addWidget(button);
        place->setText(captions ? command->iconText() : QString());
        place->setIcon(command->icon());
        place->setObjectName(command->objectName());
        place->setData(entry.command);
    }
    w.hToolbar = bar;
    AttachDropDownMenus(w);
    PlaceToolbar(w);
    bar->show();
}

void AttachDropDownMenus(MainWindow& w) {
    if (!w.hToolbar) return;
    for (QAction* action : w.hToolbar->actions()) {
        QMenu* menu = DropDownMenu(w, action->data().toInt());
        auto* button = qobject_cast<QToolButton*>(w.hToolbar->widgetForAction(action));
        if (!menu || !button) continue;
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setMenu(menu);
    }
}

void FocusToolbar(MainWindow& w) {
    if (!w.hToolbar) return;
    const std::vector<QToolButton*> buttons = Buttons(w.hToolbar);
    if (!buttons.empty()) buttons.front()->setFocus(Qt::ShortcutFocusReason);
}
