#include "editor/SciAppearance.h"

#include "editor/SciSetup.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

constexpr int kBold = 1;
constexpr int kItalic = 2;
constexpr int kUnderline = 4;
constexpr int kStrikeOut = 8;

void PlaceBeside(QWidget& dialog, QWidget* owner) {
    if (owner != nullptr)
        dialog.move(owner->window()->frameGeometry().topLeft() + QPoint(100, 100));
}

// The settings' font as the font system resolves it, so that the dialog starts at the face and
// style the editor shows. A face that is not installed starts at the editor's stand-in, not at
// the dialog's own (OK would change the font). The style goes by its real name: the dialog looks
// for "Normal" or "Bold Italic" by name and otherwise takes its first style, so a face whose
// regular style is "Book" would open, and be returned, as "Oblique".
QFont FontOfSettings() {
    QFont font(QString::fromStdString(AppSettings.FontName));
    if (AppSettings.FontSize > 0) font.setPointSize(AppSettings.FontSize);
    font.setBold((AppSettings.FontAttr & kBold) != 0);
    font.setItalic((AppSettings.FontAttr & kItalic) != 0);
    font.setUnderline((AppSettings.FontAttr & kUnderline) != 0);
    font.setStrikeOut((AppSettings.FontAttr & kStrikeOut) != 0);
    const QFontInfo shown(font);
    font.setFamily(shown.family());
    if (QFontDatabase::styles(shown.family()).contains(shown.styleName()))
        font.setStyleName(shown.styleName());
    return font;
}

// Leaves the face, style and size lists: no effects (underline, strike-out), no sample and no
// writing-system choice. The effects keep the values they were given, so the underline and
// strike-out bits come back as they went in.
void TrimFontDialog(QFontDialog& dialog) {
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        const bool effects = group->findChild<QCheckBox*>() != nullptr;
        const bool sample = group->findChild<QLineEdit*>() != nullptr;
        if (effects || sample) group->hide();
    }
    for (QComboBox* writingSystem : dialog.findChildren<QComboBox*>()) writingSystem->hide();
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (qobject_cast<QComboBox*>(label->buddy()) != nullptr) label->hide();
}

void StoreFont(const QFont& font) {
    // A face name is kept to what the settings file reads back.
    AppSettings.FontName = CutSettingText(font.family().toStdString());
    AppSettings.FontSize = RoundIniNumber(font.pointSizeF()); // 10.5 gives 10, 11.5 gives 12
    int attr = 0;
    if (font.weight() >= QFont::Bold) attr |= kBold;
    if (font.italic()) attr |= kItalic;
    if (font.underline()) attr |= kUnderline;
    if (font.strikeOut()) attr |= kStrikeOut;
    AppSettings.FontAttr = attr;
}

QColor ToQColor(int colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int FromQColor(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace

void SelectMainFont(QWidget* owner, SciHandle hSci) {
    QFontDialog dialog(owner);
    dialog.setOption(QFontDialog::DontUseNativeDialog); // only Qt's own dialog can be trimmed
    // Code is read in columns: the fonts offered are the fixed-pitch ones, unless the font in use
    // is none, which then stays in the list with every other face.
    const QFont current = FontOfSettings();
    if (QFontInfo(current).fixedPitch()) dialog.setOption(QFontDialog::MonospacedFonts);
    dialog.setCurrentFont(current);
    TrimFontDialog(dialog);
    PlaceBeside(dialog, owner);
    if (dialog.exec() != QDialog::Accepted) return;
    StoreFont(dialog.selectedFont());
    SetSciFont(hSci);
}

int SelectColor(QWidget* owner, int colour, const QString& what) {
    // Qt keeps one set of custom colours for every colour dialog; it is the settings' set while
    // this one is open.
    auto& custom = AppSettings.CustomColorC;
    const int count = static_cast<int>(custom.size());
    for (int i = 0; i < count; ++i) QColorDialog::setCustomColor(i, ToQColor(custom[i]));

    QColorDialog dialog(ToQColor(colour), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (!what.isEmpty()) dialog.setWindowTitle(QStringLiteral("Select Color: ") + what);
    PlaceBeside(dialog, owner);
    const bool chosen = dialog.exec() == QDialog::Accepted;

    // Custom colours defined in the dialog stay, even when it is cancelled; an entry the user did
    // not touch keeps its value as the settings file gave it.
    for (int i = 0; i < count; ++i) {
        const QColor now = QColorDialog::customColor(i);
        if (now != ToQColor(custom[i])) custom[i] = FromQColor(now);
    }
    return chosen ? FromQColor(dialog.selectedColor()) : colour;
}
