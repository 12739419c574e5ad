/*
 * Builds Qt style sheets from four gradient colours and sets them on widgets through the base
 * theme's SetLook. The skin decides the colours: the Blue scheme uses the fixed values below,
 * while other skins fall back to the palette colours the base theme stored. Sheets are composed
 * when an Apply method runs, so a widget keeps its old colours until the theme is applied to it
 * again. The task panel takes its colour from the palette under every scheme, and the header gets
 * its Office look only under Blue.
 */
#include "app/shell/themes/CAppThemeInfoOffice2007.h"

#include "uifw/widgets/markup/CXTHeaderCtrlThemeOffice2007.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

namespace QBUI {

namespace {

constexpr int kLookBars2007 = 6;
constexpr int kLookPanes2007 = 12;
constexpr int kLookControls2007 = 3;
constexpr int kLookGrid2007 = 8;
constexpr int kLookButton2007 = 6;
// Repeats the base theme's button face index, which is local to that source file; GetSystemColor
// must know the same number.
constexpr int kColorButtonFace2007 = 15;

// The Blue scheme's colours.
const QColor kBlueLight(227, 239, 255);
const QColor kBlueDark(175, 210, 255);
const QColor kBlueText(21, 66, 139);
// Written in the form FormatHtmlColor produces, so callers get the same kind of text under either
// scheme.
constexpr const wchar_t* kBlueMarkup[] = {L"#D2DFF0", L"#64419E", L"#FDA84E"};

} // namespace

int CAppThemeInfoOffice2007::GetThemeKind() const { return 4; }

// The fallback names the base class explicitly; a plain call would dispatch back to this override
// and never end.
void CAppThemeInfoOffice2007::GetGradientColors(QColor& light, QColor& dark, QColor& text, QColor& border) const
{
    if (!IsBlueScheme()) {
        CAppThemeInfoBase::GetGradientColors(light, dark, text, border);
        return;
    }
    light = kBlueLight;
    dark = kBlueDark;
    text = kBlueText;
    border = kBlueText;
}

void CAppThemeInfoOffice2007::GetMarkupColors(std::wstring* first, std::wstring* second, std::wstring* third) const
{
    if (!IsBlueScheme()) {
        CAppThemeInfoBase::GetMarkupColors(first, second, third);
        return;
    }
    if (first)
        *first = kBlueMarkup[0];
    if (second)
        *second = kBlueMarkup[1];
    if (third)
        *third = kBlueMarkup[2];
}

// Callers unpack the result by position, not by name, so SGradient must keep the order light,
// dark, text, border. The call is virtual, so a derived theme's colours would reach the sheets
// too.
CAppThemeInfoOffice2007::SGradient CAppThemeInfoOffice2007::Gradient() const
{
    SGradient g;
    GetGradientColors(g.light, g.dark, g.text, g.border);
    return g;
}

// One text serves menu bars and toolbars alike. Under Blue the background runs from #e3efff to
// #afd2ff with #15428b text; darker(115) divides the brightness by 1.15, taking the bottom line
// from 255 to about 222.
QString CAppThemeInfoOffice2007::BarsStyleSheet() const
{
    const auto [light, dark, text, border] = Gradient();
    return QStringLiteral("QMenuBar, QToolBar { background: %1; color: %2; border-bottom: 1px solid %3; }"
                          " QMenuBar::item { background: transparent; color: %2; }"
                          " QMenuBar::item:selected { background: %4; }")
        .arg(GradientCss(light, dark), text.name(), dark.darker(115).name(), light.name());
}

void CAppThemeInfoOffice2007::ApplyToCommandBars(QMainWindow& frame)
{
    const QString css = BarsStyleSheet();
    SetLook(*frame.menuBar(), kLookBars2007, css);
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
        SetLook(*bar, kLookBars2007, css);
}

// Unlike the base version this leaves the stored gradient alone, so GetGradientColors answers the
// same before and after.
void CAppThemeInfoOffice2007::ApplyToDockingPanes(QMainWindow& frame)
{
    const auto [light, dark, text, border] = Gradient();
    const QString css = QStringLiteral("QDockWidget { color: %1; }"
                                       " QDockWidget::title { background: %2; padding: 3px; border: 1px solid %3; }")
                            .arg(text.name(), GradientCss(light, dark), dark.name());
    for (QDockWidget* pane : frame.findChildren<QDockWidget*>())
        SetLook(*pane, kLookPanes2007, css);
}

// The sheet sits on root and Qt applies it to the tab bars below, including ones added later. The
// selected tab is flat in the light colour, which sets it off from the gradient of the others.
void CAppThemeInfoOffice2007::ApplyToControls(QWidget& root)
{
    const auto [light, dark, text, border] = Gradient();
    SetLook(root, kLookControls2007,
            QStringLiteral("QTabBar::tab { background: %1; color: %2; padding: 3px 8px; border: 1px solid %3; }"
                           " QTabBar::tab:selected { background: %4; }")
                .arg(GradientCss(light, dark), text.name(), dark.name(), light.name()));
}

// The alternate row colour shows only in item views that have alternating rows switched on.
void CAppThemeInfoOffice2007::ApplyToPropertyGrid(QWidget& grid)
{
    const auto [light, dark, text, border] = Gradient();
    SetLook(grid, kLookGrid2007,
            QStringLiteral("QHeaderView::section { background: %1; color: %2; }"
                           " QAbstractItemView { alternate-background-color: %3; }")
                .arg(GradientCss(light, dark), text.name(), light.name()));
}

// Pressing swaps the gradient's ends: under Blue the top goes from #e3efff to #afd2ff. With the
// base colours both ends are equal, so the background stays the same when pressed.
void CAppThemeInfoOffice2007::ApplyToButton(QAbstractButton& button)
{
    const auto [light, dark, text, border] = Gradient();
    SetLook(button, kLookButton2007,
            QStringLiteral("QAbstractButton { background: %1; color: %2; border: 1px solid %3;"
                           " border-radius: 3px; padding: 2px 8px; }"
                           " QAbstractButton:pressed { background: %4; }")
                .arg(GradientCss(light, dark), text.name(), dark.darker(120).name(), GradientCss(dark, light)));
    ApplyAuxFont(button);
}

// The rule matches object names, so the panel and its inner area must be called taskPanel and
// taskPanelInner; under other names they get the number but no background. Passing the same colour
// twice makes the fill flat.
void CAppThemeInfoOffice2007::ApplyToTaskPanel(QWidget& panel)
{
    const QColor face = GetSystemColor(kColorButtonFace2007, QApplication::palette());
    // The panel and the area its groups lie on, by name: a rule without a selector would
    // reach every control in the groups, whose check marks, radio marks and fields were
    // then filled black instead of drawn by the style.
    SetLook(panel, kLookOffice2007Own,
            QStringLiteral("#taskPanel, #taskPanelInner { background: %1; }").arg(GradientCss(face, face)));
}

void CAppThemeInfoOffice2007::ApplyToHeader(QHeaderView& header)
{
    if (!IsBlueScheme()) {
        // The base version also detaches the Office header theme, so a header themed earlier under
        // Blue goes back to the system look, with number 0 instead of 2007.
        CAppThemeInfoBase::ApplyToHeader(header);
        return;
    }
    const XTPExt::CXTHeaderCtrlThemeOffice2007 office;
    SetLook(header, kLookOffice2007Own, office.StyleSheet());
    office.Attach(header);
}

} // namespace QBUI
