/*
 * Reads a set of colours from the application palette at construction, hands them to views as
 * gradient colours or markup text, and marks widgets with look numbers. The Apply methods go
 * through SetLook with an empty style sheet, which also strips the sheet an earlier theme left on
 * the widget. The stored gradient is shared state: ApplyToDockingPanes overwrites it, so views
 * that ask for it before and after that call can get different colours.
 */
#include "app/shell/themes/CAppThemeInfoBase.h"

#include "platform/win/StrConv.h"
#include "uifw/widgets/markup/CXTHeaderCtrlThemeOffice2007.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QToolBar>

#include <cstdio>

namespace QBUI {

namespace {

// The system-colour indexes of the colour tables.
constexpr int kColorActiveCaption = 2;
constexpr int kColorInactiveCaption = 3;
constexpr int kColorCaptionText = 9;
constexpr int kColorHighlight = 13;
constexpr int kColorButtonFace = 15;
constexpr int kColorInactiveCaptionText = 19;

// The base theme's looks.
constexpr int kLookBars = 3;
constexpr int kLookPanes = 7;
constexpr int kLookControls = 4;
constexpr int kLookGrid = 1;
// Zero is a real look number, so "no look yet" has to be told by the property being unset, as
// ShareCommandBarsPaint does.
constexpr int kLookButton = 0;
constexpr int kLookTaskPanel = 2;

} // namespace

// The palette is read once here, so a later palette change does not reach the stored colours by
// itself.
CAppThemeInfoBase::CAppThemeInfoBase(SAppSkin skin) : m_skin(std::move(skin))
{
    const QPalette palette = QApplication::palette();
    m_gradientLight = m_gradientDark = GetSystemColor(kColorActiveCaption, palette);
    m_secondColor = GetSystemColor(kColorCaptionText, palette);
    m_markupFirst = GetSystemColor(kColorInactiveCaption, palette);
    m_markupSecond = GetSystemColor(kColorInactiveCaptionText, palette);
    m_furtherColor = GetSystemColor(kColorHighlight, palette);
}

CAppThemeInfoBase::~CAppThemeInfoBase() = default;

int CAppThemeInfoBase::GetThemeKind() const { return 0; }

// Both ends are stored equal, here and in ApplyToDockingPanes, so a gradient drawn from them is
// one flat colour.
void CAppThemeInfoBase::GetGradientColors(QColor& light, QColor& dark, QColor& text, QColor& border) const
{
    light = m_gradientLight;
    dark = m_gradientDark;
    text = m_secondColor;
    border = m_secondColor;
}

// These three stay as the constructor read them; ApplyToDockingPanes does not touch them.
void CAppThemeInfoBase::GetMarkupColors(std::wstring* first, std::wstring* second, std::wstring* third) const
{
    if (first)
        *first = FormatHtmlColor(m_markupFirst);
    if (second)
        *second = FormatHtmlColor(m_markupSecond);
    if (third)
        *third = FormatHtmlColor(m_furtherColor);
}

QColor CAppThemeInfoBase::GetFixedColor() const { return QColor(191, 219, 255); }

// findChildren searches the whole tree below the frame, so nested toolbars are reached, but one
// created after this call is not; ShareCommandBarsPaint serves those.
void CAppThemeInfoBase::ApplyToCommandBars(QMainWindow& frame)
{
    SetLook(*frame.menuBar(), kLookBars, QString());
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
        SetLook(*bar, kLookBars, QString());
}

void CAppThemeInfoBase::ApplyToDockingPanes(QMainWindow& frame)
{
    for (QDockWidget* pane : frame.findChildren<QDockWidget*>())
        SetLook(*pane, kLookPanes, QString());
    // The system look draws pane captions in the window colours: views take them over.
    const QPalette palette = frame.palette();
    // From here on GetGradientColors gives the window colours, so views should fetch their colours
    // after the panes are themed.
    m_gradientLight = m_gradientDark = palette.color(QPalette::Active, QPalette::Window);
    m_secondColor = palette.color(QPalette::Active, QPalette::WindowText);
}

// Only root gets the number. Clearing its style sheet still affects the controls below, because Qt
// applies a widget's sheet to its descendants too.
void CAppThemeInfoBase::ApplyToControls(QWidget& root) { SetLook(root, kLookControls, QString()); }

void CAppThemeInfoBase::ApplyToPropertyGrid(QWidget& grid) { SetLook(grid, kLookGrid, QString()); }

void CAppThemeInfoBase::ApplyToButton(QAbstractButton& button)
{
    SetLook(button, kLookButton, QString());
    ApplyAuxFont(button);
}

void CAppThemeInfoBase::ApplyToTaskPanel(QWidget& panel) { SetLook(panel, kLookTaskPanel, QString()); }

void CAppThemeInfoBase::ApplyToHeader(QHeaderView& header)
{
    // Undoes what the Office 2007 theme's Attach put on this header, so that changing themes
    // leaves the header with the system look.
    XTPExt::CXTHeaderCtrlThemeOffice2007::Detach(header);
    SetLook(header, kLookHeaderExplorer, QString());
    // A header view paints its sections on its viewport, so that is the widget to repaint.
    header.viewport()->update();
}

// Copies from the menu bar rather than from the theme: after the Office 2007 theme the new bar
// gets number 6 and that sheet, and before any theme was applied it gets 3 and whatever sheet the
// menu bar has.
void CAppThemeInfoBase::ShareCommandBarsPaint(QMainWindow& frame, QWidget& bar)
{
    const QWidget& source = *frame.menuBar();
    const QVariant look = source.property(kThemeLookProperty);
    SetLook(bar, look.isValid() ? look.toInt() : kLookBars, source.styleSheet());
}

// An ini name alone is not enough: without a descriptor path the answer is false. "NormalBlue.ini"
// matches, "normalblue.ini" does not.
bool CAppThemeInfoBase::IsBlueScheme() const
{
    return !m_skin.resourcePath.empty() && m_skin.iniFileName.find(L"Blue") != std::wstring::npos;
}

QColor CAppThemeInfoBase::GetSystemColor(int index, const QPalette& palette)
{
    switch (index) {
    case kColorActiveCaption:
    case kColorHighlight:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case kColorInactiveCaption:
        return palette.color(QPalette::Active, QPalette::Mid);
    case kColorCaptionText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case kColorButtonFace:
        return palette.color(QPalette::Active, QPalette::Button);
    case kColorInactiveCaptionText:
        // The one colour taken from the Disabled group, which gives the greyed text an inactive
        // caption needs.
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    default:
        return palette.color(QPalette::Active, QPalette::Window);
    }
}

// Alpha is dropped. The buffer holds exactly "#", six digits and the terminator, and the masks
// keep each channel to two digits: (191, 219, 255) becomes "#BFDBFF".
std::wstring CAppThemeInfoBase::FormatHtmlColor(const QColor& color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(color.red()) & 0xFFu,
                  static_cast<unsigned>(color.green()) & 0xFFu, static_cast<unsigned>(color.blue()) & 0xFFu);
    return qbwin::Utf8ToWide(text);
}

// Replaces the widget's whole own style sheet, including one set by other code. The number is
// written first so that the early return records it too.
void CAppThemeInfoBase::SetLook(QWidget& widget, int look, const QString& styleSheet)
{
    widget.setProperty(kThemeLookProperty, look);
    if (styleSheet.isEmpty() && !widget.styleSheet().isEmpty()) {
        // Leaving a style sheet: the widget draws with its inherited palette again (the
        // style sheet's colours would otherwise stay in its own palette).
        widget.setStyleSheet(QString());
        // An empty palette sets no colours of its own, so the widget inherits again; a palette
        // other code gave this widget is lost as well.
        widget.setPalette(QPalette());
        widget.setAttribute(Qt::WA_StyledBackground, false);
        return;
    }
    widget.setStyleSheet(styleSheet);
}

// The coordinates are fractions of the painted box, and equal x values make the gradient vertical.
// Equal colours give a flat fill.
QString CAppThemeInfoBase::GradientCss(const QColor& top, const QColor& bottom)
{
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(top.name(), bottom.name());
}

void CAppThemeInfoBase::ApplyAuxFont(QAbstractButton& button)
{
    // Asks for the font registered for the menu bar class, so buttons follow the menu font and not
    // the general application font.
    button.setFont(QApplication::font("QMenuBar"));
    button.update();
}

} // namespace QBUI
