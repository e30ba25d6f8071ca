// The font and colour dialogs, driven as a user does, and what they leave in the settings and the
// editor.
#include "WindowFixture.h"

#include "app/Commands.h"
#include "editor/SciAppearance.h"
#include "editor/SciSetup.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

// Readable failure messages for colours.
inline void PrintTo(const QColor& colour, std::ostream* os) {
    *os << colour.name().toStdString();
}

namespace {

// The faces the cases choose from; Debian's fonts-dejavu-core.
const QString kMono = QStringLiteral("DejaVu Sans Mono");
const QString kSerif = QStringLiteral("DejaVu Serif");

// SetSciFont gets only the editor's handle, so the three fields must stand in AppSettings before
// the call.
void UseFont(SciHandle hSci, const QString& face, int size, int attr) {
    AppSettings.FontName = face.toStdString();
    AppSettings.FontSize = size;
    AppSettings.FontAttr = attr;
    SetSciFont(hSci);
}

// The colour in the dialog's terms for a 0x00BBGGRR value.
QColor Rgb(int colour) {
    // Red sits in the lowest byte: 0x00563412 gives QColor(0x12, 0x34, 0x56). The masks drop
    // everything above bit 23, so 0x01FF0000 becomes plain blue and -1 becomes white.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The expected place of a dialog: 100 pixels right of and below the window's outer corner, the
// frame included.
QPoint DialogCorner(const MainWindow& w) {
    return w.frameGeometry().topLeft() + QPoint(100, 100);
}

// isVisible() is also false for a child of a hidden parent, so this tells something only while the
// dialog is on screen. An empty list gives false.
bool AnyVisible(const QList<QWidget*>& widgets) {
    for (const QWidget* widget : widgets)
        if (widget->isVisible()) return true;
    return false;
}
// findChildren searches the whole tree below parent. The pointers are widened to QWidget* so that
// AnyVisible can take the list whatever the widget class.
template <typename Widget> QList<QWidget*> Children(QWidget& parent) {
    QList<QWidget*> all;
    for (Widget* child : parent.findChildren<Widget*>()) all.append(child);
    return all;
}

} // namespace

TEST_F(WindowTest, BothFontCommandsOpenTheTrimmedFontDialogBesideTheWindow) {
    MainWindow& w = OpenShown();
    for (int id : {IDC_Font, IDC_SelectFont}) {
        // The handler's checks run only if a dialog turns up, so the result is kept and tested
        // below; otherwise a command that opens nothing would pass.
        const bool seen = DriveNextModal<QFontDialog>(
            [&] { Dispatch(w, id); },
            [&](QFontDialog& d) {
                EXPECT_EQ(d.pos(), DialogCorner(w)) << id;
                EXPECT_EQ(d.parentWidget(), &w) << id;
                EXPECT_TRUE(d.testOption(QFontDialog::DontUseNativeDialog)) << id;
                EXPECT_FALSE(d.testOption(QFontDialog::NoButtons)) << id;
                // Face, style and size lists only: no effects, sample or writing system.
                EXPECT_FALSE(AnyVisible(Children<QCheckBox>(d))) << id;
                EXPECT_FALSE(AnyVisible(Children<QGroupBox>(d))) << id;
                EXPECT_FALSE(AnyVisible(Children<QComboBox>(d))) << id;
                // The counterpart of the three checks above: it shows that the dialog is on
                // screen, so their "not visible" is not merely the state of a dialog still hidden.
                EXPECT_TRUE(AnyVisible(Children<QLineEdit>(d))) << id;
                static_cast<QDialog&>(d).reject();
            });
        EXPECT_TRUE(seen) << id;
    }
}

TEST_F(WindowTest, TheFontDialogStoresTheChoiceAndAppliesIt) {
    // Without the installed faces Qt would substitute another one, and the cases would fail for a
    // reason that has nothing to do with the dialog.
    ASSERT_TRUE(QFontDatabase::families().contains(kMono));
    ASSERT_TRUE(QFontDatabase::families().contains(kSerif));
    MainWindow& w = OpenShown();
    struct Case {
        const char* what;
        int startAttr; // FontAttr before; the face is kMono, 10 points
        QString face;  // the choice, empty: accept the dialog as it opened
        QString style; // a style of that face, as the dialog lists it
        double points; // the choice's size
        bool ok;       // OK or Cancel
        QString wantFace;
        int wantSize;
        int wantAttr;
        bool wantBold; // the editor's default style
    };
    // FontAttr is a sum of bits: 1 bold, 2 italic, 4 underline, 8 strike-out, so "Bold Oblique"
    // gives 3 and 15 has all four. Half points go to the even neighbour: 10.5 is stored as 10,
    // 11.5 as 12. A face of 300 characters is stored as its first 259, the length a text setting
    // holds. The cancel case expects its starting values back.
    const std::vector<Case> cases = {
        {"bold", 0, kMono, "Bold", 12, true, kMono, 12, 1, true},
        {"italic", 0, kMono, "Oblique", 12, true, kMono, 12, 2, false},
        {"bold italic", 0, kMono, "Bold Oblique", 14, true, kMono, 14, 3, true},
        {"regular after bold", 1, kMono, "Book", 9, true, kMono, 9, 0, false},
        {"10.5 points", 0, kMono, "Book", 10.5, true, kMono, 10, 0, false},
        {"11.5 points", 0, kMono, "Book", 11.5, true, kMono, 12, 0, false},
        {"long face", 0, QString(300, 'f'), "Book", 10, true, QString(259, 'f'), 10, 0, false},
        {"unchanged keeps every bit", 15, "", "", 0, true, kMono, 10, 15, true},
        {"cancel", 3, kMono, "Book", 16, false, kMono, 10, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its own start, because the case before it has left its choice in the
        // settings and the editor.
        UseFont(w.hSci, kMono, 10, c.startAttr);
        const bool seen = DriveNextModal<QFontDialog>(
            [&] { Dispatch(w, IDC_Font); },
            [&](QFontDialog& d) {
                // It opens on the settings' font.
                const QFont start = d.currentFont();
                EXPECT_EQ(start.family(), kMono);
                EXPECT_TRUE(d.testOption(QFontDialog::MonospacedFonts)) << "fixed-pitch faces";
                EXPECT_EQ(start.pointSizeF(), 10.0);
                EXPECT_EQ(start.bold(), (c.startAttr & 1) != 0);
                EXPECT_EQ(start.italic(), (c.startAttr & 2) != 0);
                EXPECT_EQ(start.underline(), (c.startAttr & 4) != 0);
                EXPECT_EQ(start.strikeOut(), (c.startAttr & 8) != 0);
                if (!c.face.isEmpty()) {
                    // QFontDatabase::font takes whole points and falls back to another font for a
                    // face it does not know. Family, style name and size are therefore set again
                    // on the result, which keeps 10.5 points and the 300-character face.
                    QFont choice = QFontDatabase::font(c.face, c.style, 12);
                    choice.setFamily(c.face);
                    choice.setStyleName(c.style);
                    choice.setPointSizeF(c.points);
                    d.setCurrentFont(choice);
                    // The dialog's own lists offer installed faces in whole points only; what
                    // it returns is its sample's font, so other choices go in there.
                    if (choice.pointSizeF() != std::floor(choice.pointSizeF()) ||
                        !QFontDatabase::families().contains(c.face)) {
                        // Found by the object name Qt gives the sample field inside its own
                        // dialog; the check below reports a Qt where that name is different.
                        auto* sample = d.findChild<QLineEdit*>("qt_fontDialog_sampleEdit");
                        ASSERT_NE(sample, nullptr);
                        // This has to follow setCurrentFont, which sets the sample's font itself
                        // and would overwrite this one.
                        sample->setFont(choice);
                    }
                }
                // The choice is already made at this point, so the cancel case has a real change
                // to discard.
                if (c.ok)
                    static_cast<QDialog&>(d).accept();
                else
                    static_cast<QDialog&>(d).reject();
            });
        ASSERT_TRUE(seen);
        EXPECT_EQ(AppSettings.FontName, c.wantFace.toStdString());
        EXPECT_EQ(AppSettings.FontSize, c.wantSize);
        EXPECT_EQ(AppSettings.FontAttr, c.wantAttr);
        // The settings alone would not show that the font was applied, so the editor's default
        // style is asked as well. For a cancel both must still hold the starting font.
        EXPECT_EQ(SCI_StyleGetFont(w.hSci, SCI_STYLE_DEFAULT), c.wantFace.toStdString());
        EXPECT_EQ(SCI_StyleGetSize(w.hSci, SCI_STYLE_DEFAULT), c.wantSize);
        EXPECT_EQ(SCI_StyleGetBold(w.hSci, SCI_STYLE_DEFAULT), c.wantBold);
    }
}

TEST_F(WindowTest, AFaceThatIsNotInstalledOpensOnTheFaceTheEditorShows) {
    MainWindow& w = OpenShown();
    UseFont(w.hSci, "No Such Face Zorvane", 11, 0);
    // QFont::family() would return the name asked for; QFontInfo resolves it to the installed face
    // that Qt uses in its place.
    const QString shown = QFontInfo(QFont("No Such Face Zorvane", 11)).family();
    ASSERT_TRUE(QFontDatabase::families().contains(shown));
    const bool seen = DriveNextModal<QFontDialog>([&] { Dispatch(w, IDC_SelectFont); },
                                                  [&](QFontDialog& d) {
                                                      EXPECT_EQ(d.currentFont().family(), shown);
                                                      EXPECT_EQ(d.currentFont().pointSize(), 11);
                                                      EXPECT_FALSE(d.currentFont().italic());
                                                      static_cast<QDialog&>(d).reject();
                                                  });
    ASSERT_TRUE(seen);
    EXPECT_EQ(AppSettings.FontName, "No Such Face Zorvane") << "a cancel keeps the name";
}

TEST_F(WindowTest, EachColourCommandNamesAndRecoloursOnlyItsOwnStyle) {
    MainWindow& w = OpenShown();
    struct Case {
        int id;
        // A pointer to the record's field lets one loop read and check a different setting for
        // each command.
        int SettingsRecord::*field;
        int style;
        const char* title;
    };
    const Case cases[] = {
        {IDC_ColorKeyWord, &SettingsRecord::ColorKeyWord, SCE_B_KEYWORD, "Select Color: Keywords"},
        {IDC_ColorComment, &SettingsRecord::ColorComment, SCE_B_COMMENT, "Select Color: Comments"},
        {IDC_ColorString, &SettingsRecord::ColorString, SCE_B_STRING, "Select Color: Strings"},
        {IDC_ColorNumber, &SettingsRecord::ColorNumber, SCE_B_NUMBER, "Select Color: Numbers"},
        {IDC_ColorOperator, &SettingsRecord::ColorOperator, SCE_B_OPERATOR,
         "Select Color: Operators"},
    };
    // A snapshot of the text colours, indexed by style number, so every style in the table must be
    // below 7. A slot that no case names stays 0 in each snapshot and compares equal.
    const auto fores = [&] {
        std::array<int, 7> fore{};
        for (const Case& c : cases)
            fore[static_cast<std::size_t>(c.style)] = SCI_StyleGetFore(w.hSci, c.style);
        fore[0] = SCI_StyleGetFore(w.hSci, 0); // default text
        return fore;
    };
    int chosen = 0x0A0B0C;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case gets a colour of its own, 0x0B0D0F for the first and 0x0C0F12 for the second,
        // so a colour that lands in another case's style shows up.
        chosen += 0x010203;
        const int given = AppSettings.*c.field;
        // Taken before the command runs, with just this style's slot replaced. Comparing the whole
        // array afterwards proves that the other styles kept their colours.
        std::array<int, 7> want = fores();
        want[static_cast<std::size_t>(c.style)] = chosen;
        const bool seen = DriveNextModal<QColorDialog>(
            [&] { Dispatch(w, c.id); },
            [&](QColorDialog& d) {
                EXPECT_EQ(d.pos(), DialogCorner(w));
                EXPECT_EQ(d.parentWidget(), &w);
                EXPECT_EQ(d.windowTitle(), c.title);
                EXPECT_TRUE(d.testOption(QColorDialog::DontUseNativeDialog));
                EXPECT_EQ(d.currentColor(), Rgb(given));
                d.setCurrentColor(Rgb(chosen));
                static_cast<QDialog&>(d).accept();
            });
        ASSERT_TRUE(seen);
        EXPECT_EQ(AppSettings.*c.field, chosen);
        EXPECT_EQ(fores(), want);
    }
}

TEST_F(WindowTest, ACancelledColourDialogReturnsTheGivenColour) {
    MainWindow& w = OpenShown();
    // The low three bytes open the dialog on QColor(0x12, 0x34, 0x56). The 0x7F on top is there
    // for the last check: a value rebuilt from the dialog's colour would come back as 0x00563412.
    const int given = 0x7F563412; // only the lower 24 bits are a colour
    int returned = 0;
    const bool seen =
        DriveNextModal<QColorDialog>([&] { returned = SelectColor(&w, given); },
                                     [&](QColorDialog& d) {
                                         EXPECT_EQ(d.currentColor(), QColor(0x12, 0x34, 0x56));
                                         d.setCurrentColor(Qt::red);
                                         static_cast<QDialog&>(d).reject();
                                     });
    ASSERT_TRUE(seen);
    EXPECT_EQ(returned, given);
}

TEST_F(WindowTest, CustomColoursLastAcrossASaveAndALoadOfTheSettings) {
    MainWindow& w = OpenShown();
    // Sixteen different greys, such as 0x050505 for slot 5, so that a colour in the wrong slot is
    // noticed.
    for (int i = 0; i < 16; ++i) AppSettings.CustomColorC[i] = 0x010101 * i;
    const int keyword = AppSettings.ColorKeyWord;
    const int added = 0x00563412;

    // Defined in the dialog, which is then cancelled: the custom colour stays all the same.
    const bool first = DriveNextModal<QColorDialog>([&] { Dispatch(w, IDC_ColorKeyWord); },
                                                    [&](QColorDialog& d) {
                                                        for (int i = 0; i < 16; ++i)
                                                            EXPECT_EQ(QColorDialog::customColor(i),
                                                                      Rgb(0x010101 * i));
                                                        // Custom colours belong to a set shared by all
                                                        // QColorDialogs, not to one dialog, which is why the
                                                        // call is static and a cancel does not undo it.
                                                        QColorDialog::setCustomColor(5, Rgb(added));
                                                        static_cast<QDialog&>(d).reject();
                                                    });
    ASSERT_TRUE(first);
    EXPECT_EQ(AppSettings.ColorKeyWord, keyword);
    EXPECT_EQ(AppSettings.CustomColorC[5], added);

    // Through the settings file, as at a restart, while the dialogs' shared set is lost.
    ASSERT_EQ(SaveSettings(ini_, AppSettings, nullptr), std::nullopt);
    // The record and Qt's shared set are both overwritten, so the colours checked from here on can
    // have come only from the file.
    AppSettings.CustomColorC.fill(0);
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, Qt::white);
    WindowGeometry geometry;
    LoadSettings(ini_, folder_, AppSettings, geometry);
    EXPECT_EQ(AppSettings.CustomColorC[5], added);

    // Shown again at the same place.
    const bool second = DriveNextModal<QColorDialog>(
        [&] { Dispatch(w, IDC_ColorNumber); },
        [&](QColorDialog& d) {
            for (int i = 0; i < 16; ++i) {
                EXPECT_EQ(QColorDialog::customColor(i), Rgb(i == 5 ? added : 0x010101 * i)) << i;
            }
            static_cast<QDialog&>(d).accept();
        });
    ASSERT_TRUE(second);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(AppSettings.CustomColorC[i], i == 5 ? added : 0x010101 * i) << i;
}

TEST_F(WindowTest, CustomColoursTheDialogLeavesAloneKeepTheirValue) {
    MainWindow& w = OpenShown();
    // The dialog shows -1 as white, and reading that back would give 0x00FFFFFF. Slot 2 likewise
    // shows as blue and would read back as 0x00FF0000. The odd values therefore survive only if
    // unchanged slots are not written back.
    AppSettings.CustomColorC.fill(-1); // as a settings file may hold them
    AppSettings.CustomColorC[2] = 0x01FF0000;
    const bool seen =
        DriveNextModal<QColorDialog>([&] { Dispatch(w, IDC_ColorString); },
                                     [&](QColorDialog& d) {
                                         EXPECT_EQ(QColorDialog::customColor(2), QColor(0, 0, 255));
                                         QColorDialog::setCustomColor(3, Qt::green);
                                         static_cast<QDialog&>(d).accept();
                                     });
    ASSERT_TRUE(seen);
    for (int i = 0; i < 16; ++i) {
        // Slot 3 is the one the handler changed: Qt::green has just its middle byte set, giving
        // 0x0000FF00. All others must equal their starting values bit for bit, although the dialog
        // was accepted.
        const int want = i == 2 ? 0x01FF0000 : i == 3 ? 0x0000FF00 : -1;
        EXPECT_EQ(AppSettings.CustomColorC[i], want) << i;
    }
}
