#include "app/Toolbar.h"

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
    {"Open", "xopen", IDC_Open, true, true},
    {"SaveAs", "xsave", IDC_SaveAs, false, true},
    {nullptr, nullptr, 0, false, false},
    {"Clear", "xclear", IDC_Clear, false, false},
    {"CopyAll", "xcopyall", IDC_CopyAll, false, false},
    {"Paste", "xpaste", IDC_Paste, false, false},
    {nullptr, nullptr, 0, false, false},
    {"Find", "xsearch", IDC_Find, false, false},
    {nullptr, nullptr, 0, false, true},
    {"Plain", "xunformat", IDC_Plain, false, true},
    {"Format", "logo", IDC_Format, false, true},
    {"Undo", "xundo", IDC_Undo, false, false},
    {"Redo", "xredo", IDC_Redo, false, false},
    {nullptr, nullptr, 0, false, false},
    {"Quote", "xcomment", IDC_Quote, false, true},
    {"UnQuote", "xuncomment", IDC_UnQuote, false, true},
    {"Indent", "xindent", IDC_Indent, false, true},
    {"Outdent", "xoutdent", IDC_Outdent, false, true},
    {nullptr, nullptr, 0, false, true},
    {"IDE", "xpbwin", IDC_IDE, false, true},
    {"Run", "xcompile", IDC_Run, true, true},
    {nullptr, nullptr, 0, false, true},
    {"Font", "xfont", IDC_Font, false, false},
    {"Settings", "xsettings", IDC_Settings, true, true},
    {nullptr, nullptr, 0, false, true},
    {"Help", "xhelp", IDC_Help, false, true},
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
        if (!entry.caption) {
            bar->addSeparator();
            continue;
        }
        QIcon icon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(entry.icon)));
        QAction* action = bar->addAction(icon, captions ? QString::fromLatin1(entry.caption) : "");
        action->setObjectName(QString::fromLatin1(entry.caption));
        action->setData(entry.command);
        const int command = entry.command;
        QObject::connect(action, &QAction::triggered, &w, [&w, command] { Dispatch(w, command); });
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
            button->installEventFilter(tips);
            button->installEventFilter(keys);
            // Reached with F10 and the arrow keys, never with Tab or a click.
            button->setFocusPolicy(Qt::NoFocus);
            if (entry.dropDown) button->setPopupMode(QToolButton::MenuButtonPopup);
        }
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
        if (menu && button) button->setMenu(menu);
    }
}

void FocusToolbar(MainWindow& w) {
    if (!w.hToolbar) return;
    const std::vector<QToolButton*> buttons = Buttons(w.hToolbar);
    if (!buttons.empty()) buttons.front()->setFocus(Qt::ShortcutFocusReason);
}
