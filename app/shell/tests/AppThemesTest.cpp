/*
 * Checks the colours that the base and Office 2007 themes report, the choice between the two, and
 * what they leave on real Qt widgets. Widget tests read the look number back from a dynamic
 * property through LookOf and compare style sheets, palettes and fonts. ThemedFrame supplies a
 * window with the usual targets and applies a theme to them in one call. The expected system
 * colours are computed from the application palette, so a QApplication must exist before these
 * tests run.
 */
#include "app/shell/themes/CAppThemeInfoBase.h"
#include "app/shell/themes/CAppThemeInfoOffice2007.h"
#include "app/shell/themes/VQAppThemeChoice.h"

#include "platform/win/StrConv.h"
#include "testsupport/ui/WidgetShots.h"

#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>

#include <gtest/gtest.h>

#include <string>

using QBUI::CAppThemeInfoBase;
using QBUI::CAppThemeInfoOffice2007;
using QBUI::SAppSkin;

namespace {

// Both skins name the same file and differ only in the scheme, so a different result between them
// comes from the scheme name alone.
const SAppSkin kBlue{L"/usr/share/quillbrook/styles/Office2007.qbskin", L"NormalBlue.ini"};
const SAppSkin kSilver{L"/usr/share/quillbrook/styles/Office2007.qbskin", L"NormalSilver.ini"};

struct SColors {
    QColor light, dark, text, border;
    std::wstring first, second, third;
};

// Gathers both colour calls in one value, so that two themes can be compared field by field.
SColors ColorsOf(const CAppThemeInfoBase& theme)
{
    SColors c;
    theme.GetGradientColors(c.light, c.dark, c.text, c.border);
    theme.GetMarkupColors(&c.first, &c.second, &c.third);
    return c;
}

// A widget that was never given the property also reads as 0, because an invalid QVariant converts
// to 0.
int LookOf(const QWidget& widget) { return widget.property(QBUI::kThemeLookProperty).toInt(); }

// A main window with a menu bar, a toolbar, two docking panes and a header in a table.
class ThemedFrame {
public:
    // The frame owns the rest: panes and table get it as parent, and setWidget, setCentralWidget
    // and addPermanentWidget take over their widgets. The table and button pointers are therefore
    // valid only while the frame lives.
    ThemedFrame()
    {
        frame.resize(520, 320);
        frame.menuBar()->addMenu(QStringLiteral("&File"));
        frame.menuBar()->addMenu(QStringLiteral("&View"));
        QToolBar* bar = frame.addToolBar(QStringLiteral("Standard"));
        bar->addAction(QStringLiteral("Open"));
        for (const char* title : {"Catalogs", "Properties"}) {
            auto* pane = new QDockWidget(QString::fromLatin1(title), &frame);
            pane->setWidget(new QLabel(QString::fromLatin1(title)));
            frame.addDockWidget(Qt::LeftDockWidgetArea, pane);
        }
        table = new QTableWidget(3, 2, &frame);
        table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size")});
        frame.setCentralWidget(table);
        button = new QPushButton(QStringLiteral("Cancel"));
        frame.statusBar()->addPermanentWidget(button);
    }

    void Apply(CAppThemeInfoBase& theme)
    {
        theme.ApplyToCommandBars(frame);
        theme.ApplyToDockingPanes(frame);
        theme.ApplyToControls(frame);
        theme.ApplyToHeader(*table->horizontalHeader());
        theme.ApplyToButton(*button);
    }

    QMainWindow frame;
    QTableWidget* table = nullptr;
    QPushButton* button = nullptr;
};

TEST(AppThemesTest, TheBlueSchemeColours)
{
    const CAppThemeInfoOffice2007 theme(kBlue);
    EXPECT_EQ(theme.GetThemeKind(), 4);
    const SColors c = ColorsOf(theme);
    EXPECT_EQ(c.light, QColor(227, 239, 255));
    EXPECT_EQ(c.dark, QColor(175, 210, 255));
    EXPECT_EQ(c.text, QColor(21, 66, 139));
    EXPECT_EQ(c.border, QColor(21, 66, 139));
    // The markup colours are texts, not QColor values: #D2DFF0 is red 210, green 223, blue 240.
    EXPECT_EQ(c.first, L"#D2DFF0");
    EXPECT_EQ(c.second, L"#64419E");
    EXPECT_EQ(c.third, L"#FDA84E");
    EXPECT_EQ(theme.GetFixedColor(), QColor(191, 219, 255));

    std::wstring only;
    // A caller may pass null for the colours it does not want; the remaining one must still be
    // filled.
    theme.GetMarkupColors(nullptr, &only, nullptr);
    EXPECT_EQ(only, L"#64419E");
}

TEST(AppThemesTest, WithoutABlueSchemeTheBaseValues)
{
    const QPalette palette = QApplication::palette();
    const CAppThemeInfoBase base;
    const SColors b = ColorsOf(base);
    EXPECT_EQ(base.GetThemeKind(), 0);
    // Light and dark are the same system colour here, so the base theme's gradient is flat.
    EXPECT_EQ(b.light, CAppThemeInfoBase::GetSystemColor(2, palette));
    EXPECT_EQ(b.dark, CAppThemeInfoBase::GetSystemColor(2, palette));
    EXPECT_EQ(b.text, CAppThemeInfoBase::GetSystemColor(9, palette));
    EXPECT_EQ(b.border, b.text);
    EXPECT_EQ(b.first, CAppThemeInfoBase::FormatHtmlColor(CAppThemeInfoBase::GetSystemColor(3, palette)));
    EXPECT_EQ(b.second, CAppThemeInfoBase::FormatHtmlColor(CAppThemeInfoBase::GetSystemColor(19, palette)));
    EXPECT_EQ(b.third, CAppThemeInfoBase::FormatHtmlColor(CAppThemeInfoBase::GetSystemColor(13, palette)));
    // The same value as under the blue scheme, so the fixed colour does not depend on the theme.
    EXPECT_EQ(base.GetFixedColor(), QColor(191, 219, 255));

    // Three ways to miss the blue scheme: another scheme, an empty skin path, and a name that
    // differs only in case. In each the Office theme must fall back to the base colours.
    const struct {
        const char* name;
        SAppSkin skin;
    } cases[] = {
        {"silver scheme", kSilver},
        {"no skin file", {L"", L"NormalBlue.ini"}},
        {"blue in another case", {kBlue.resourcePath, L"Normalblue.ini"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CAppThemeInfoOffice2007 office(c.skin);
        EXPECT_FALSE(office.IsBlueScheme());
        const SColors o = ColorsOf(office);
        EXPECT_EQ(o.light, b.light);
        EXPECT_EQ(o.text, b.text);
        EXPECT_EQ(o.first, b.first);
        EXPECT_EQ(o.second, b.second);
        EXPECT_EQ(o.third, b.third);
    }
}

// Each channel takes two upper-case hex digits: 0, 10 and 255 become 00, 0A and FF. Dropping the
// leading zero would make the text too short to be a colour.
TEST(AppThemesTest, HtmlColourText)
{
    EXPECT_EQ(CAppThemeInfoBase::FormatHtmlColor(QColor(210, 223, 240)), L"#D2DFF0");
    EXPECT_EQ(CAppThemeInfoBase::FormatHtmlColor(QColor(0, 10, 255)), L"#000AFF");
}

// Kind 4 needs both a fitting skin path and one of the accepted scheme names, compared with case.
// Anything else gives the base theme, kind 0, and never a null pointer. Silver counts here
// although it is not the blue scheme, so kind 4 alone does not promise blue colours.
TEST(AppThemesTest, PickAppTheme)
{
    const std::wstring office = L"/usr/share/quillbrook/styles/Office2007.qbskin";
    const struct {
        std::wstring path;
        std::wstring scheme;
        int kind;
    } cases[] = {
        {office, L"NormalBlue.ini", 4},
        {office, L"LightBlue.ini", 4},
        {office, L"NormalAqua.ini", 4},
        {office, L"NormalSilver.ini", 4},
        {office, L"NormalBlack.ini", 4},
        {office, L"normalblue.ini", 0},
        {office, L"NormalGreen.ini", 0},
        {office, L"", 0},
        {L"Office2007.qbskin", L"NormalBlue.ini", 0}, // found only at the first character
        {L"/styles/Classic.qbskin", L"NormalBlue.ini", 0},
        {L"", L"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(c.path + L" " + c.scheme));
        const auto theme = QBUI::PickAppTheme(c.path, c.scheme);
        ASSERT_TRUE(theme);
        EXPECT_EQ(theme->GetThemeKind(), c.kind);
        // The skin is kept even when the base theme was picked, so the caller can still read which
        // path and scheme were asked for.
        EXPECT_EQ(theme->GetSkin().resourcePath, c.path);
        EXPECT_EQ(theme->GetSkin().iniFileName, c.scheme);
    }
}

TEST(AppThemesTest, TheBaseThemeKeepsTheSystemLook)
{
    ThemedFrame f;
    CAppThemeInfoOffice2007 office(kBlue);
    // Going through the Office look first gives the base theme something to undo; on a fresh
    // window the empty style sheets below would prove nothing.
    f.Apply(office); // then back to the base look
    CAppThemeInfoBase base;
    f.Apply(base);

    // Look numbers must be read together with their target: 3 is expected on the menu bar here,
    // and on the frame under the Office theme.
    EXPECT_EQ(LookOf(*f.frame.menuBar()), 3);
    EXPECT_EQ(f.frame.menuBar()->styleSheet(), QString());
    // No colour of the former look stays behind.
    EXPECT_EQ(f.frame.menuBar()->palette(), f.frame.palette());
    EXPECT_FALSE(f.frame.menuBar()->testAttribute(Qt::WA_StyledBackground));
    for (QToolBar* bar : f.frame.findChildren<QToolBar*>()) {
        EXPECT_EQ(LookOf(*bar), 3);
        EXPECT_EQ(bar->styleSheet(), QString());
    }
    for (QDockWidget* pane : f.frame.findChildren<QDockWidget*>()) {
        EXPECT_EQ(LookOf(*pane), 7);
        EXPECT_EQ(pane->styleSheet(), QString());
    }
    EXPECT_EQ(LookOf(f.frame), 4);
    EXPECT_EQ(LookOf(*f.table->horizontalHeader()), QBUI::kLookHeaderExplorer);
    EXPECT_EQ(f.table->horizontalHeader()->styleSheet(), QString());
    // The Office theme puts 6 on this button, so reading 0 shows that the former look is gone.
    EXPECT_EQ(LookOf(*f.button), 0);
    EXPECT_EQ(f.button->font(), QApplication::font("QMenuBar"));

    // The panes' look gives the colours views draw with.
    const SColors c = ColorsOf(base);
    EXPECT_EQ(c.light, f.frame.palette().color(QPalette::Window));
    EXPECT_EQ(c.text, f.frame.palette().color(QPalette::WindowText));
    qbtest::SaveScreenshot(&f.frame, "theme_base");
}

TEST(AppThemesTest, TheOffice2007ThemeDrawsBlueGradients)
{
    ThemedFrame f;
    CAppThemeInfoOffice2007 theme(kBlue);
    f.Apply(theme);

    EXPECT_EQ(LookOf(*f.frame.menuBar()), 6);
    // The style sheet must contain the scheme's gradient and text colours in lower-case hex:
    // #e3efff is 227, 239, 255, #afd2ff is 175, 210, 255 and #15428b is 21, 66, 139.
    EXPECT_TRUE(f.frame.menuBar()->styleSheet().contains(QStringLiteral("#e3efff")));
    EXPECT_TRUE(f.frame.menuBar()->styleSheet().contains(QStringLiteral("#afd2ff")));
    EXPECT_TRUE(f.frame.menuBar()->styleSheet().contains(QStringLiteral("#15428b")));
    for (QDockWidget* pane : f.frame.findChildren<QDockWidget*>()) {
        EXPECT_EQ(LookOf(*pane), 12);
        EXPECT_TRUE(pane->styleSheet().contains(QStringLiteral("QDockWidget::title")));
    }
    EXPECT_EQ(LookOf(f.frame), 3);
    QHeaderView& header = *f.table->horizontalHeader();
    EXPECT_EQ(LookOf(header), QBUI::kLookOffice2007Own);
    // The header has gradient ends of its own: #e2eeff is 226, 238, 255, one step off the bars'
    // light colour in red and green.
    EXPECT_TRUE(header.styleSheet().contains(QStringLiteral("#e2eeff")));
    EXPECT_TRUE(header.styleSheet().contains(QStringLiteral("#9ac6ff")));
    EXPECT_EQ(LookOf(*f.button), 6);
    EXPECT_EQ(f.button->font(), QApplication::font("QMenuBar"));
    qbtest::SaveScreenshot(&f.frame, "theme_office2007_blue");

    // A toolbar made later shares the bars' look.
    auto* later = new QToolBar(QStringLiteral("Later"), &f.frame);
    // Apply ran before this toolbar existed, so it has no look until this call gives it the one of
    // the bars.
    theme.ShareCommandBarsPaint(f.frame, *later);
    EXPECT_EQ(LookOf(*later), 6);
    EXPECT_EQ(later->styleSheet(), f.frame.menuBar()->styleSheet());
}

// A silver theme is still an Office 2007 theme, yet its header gets the explorer look and no style
// sheet, as under the base theme.
TEST(AppThemesTest, TheOffice2007HeaderNeedsTheBlueScheme)
{
    QHeaderView header(Qt::Horizontal);
    CAppThemeInfoOffice2007 silver(kSilver);
    silver.ApplyToHeader(header);
    EXPECT_EQ(LookOf(header), QBUI::kLookHeaderExplorer);
    EXPECT_EQ(header.styleSheet(), QString());
}

TEST(AppThemesTest, GridAndTaskPanelLooks)
{
    QWidget grid, panel;
    CAppThemeInfoBase base;
    base.ApplyToPropertyGrid(grid);
    base.ApplyToTaskPanel(panel);
    EXPECT_EQ(LookOf(grid), 1);
    EXPECT_EQ(LookOf(panel), 2);

    // The same two widgets are used again, so the Office looks must replace those the base theme
    // has just set.
    CAppThemeInfoOffice2007 office(kBlue);
    office.ApplyToPropertyGrid(grid);
    office.ApplyToTaskPanel(panel);
    EXPECT_EQ(LookOf(grid), 8);
    EXPECT_EQ(LookOf(panel), QBUI::kLookOffice2007Own);
    // Both ends of the panel's background are the button face.
    const QString face = CAppThemeInfoBase::GetSystemColor(15, QApplication::palette()).name();
    // QColor::name gives the #rrggbb form; two occurrences stand for the two ends of the
    // background.
    EXPECT_EQ(panel.styleSheet().count(face), 2);
}

} // namespace
