#pragma once
// The theme object of the main window: the look given to command bars, docking panes,
// buttons, headers, task panels and property grids on top of the skin, and the colours
// that views use in gradients and in markup text. A look is a palette-free style sheet
// plus the look's number in the widget property kThemeLookProperty; the base theme keeps
// the system look (no style sheet) everywhere, the Office 2007 theme
// (CAppThemeInfoOffice2007) gives light gradients.
//
// The standard colours are taken at construction from the application palette by the
// system-colour indexes the colour tables name (GetSystemColor).

#include <QColor>
#include <QString>

#include <string>

class QAbstractButton;
class QHeaderView;
class QMainWindow;
class QPalette;
class QWidget;

namespace QBUI {

// The look's number, as an int property of each widget a theme was applied to.
inline constexpr const char* kThemeLookProperty = "qbThemeLook";
// Looks that have no number of their own: the Explorer header, and the Office 2007 header
// and task panel.
inline constexpr int kLookHeaderExplorer = 0;
inline constexpr int kLookOffice2007Own = 2007;

// The skin the themes sit on: its descriptor file and the ini file name of its colour
// scheme (both empty without a skin).
struct SAppSkin {
    std::wstring resourcePath;
    std::wstring iniFileName;
};

class CAppThemeInfoBase {
public:
    explicit CAppThemeInfoBase(SAppSkin skin = {});
    virtual ~CAppThemeInfoBase();
    CAppThemeInfoBase(const CAppThemeInfoBase&) = delete;
    CAppThemeInfoBase& operator=(const CAppThemeInfoBase&) = delete;

    // 0 for the base theme, 4 for Office 2007.
    virtual int GetThemeKind() const;
    // The gradient's two colours, then the text colour drawn on it twice.
    virtual void GetGradientColors(QColor& light, QColor& dark, QColor& text, QColor& border) const;
    // Each "#RRGGBB"; a null pointer is left out.
    virtual void GetMarkupColors(std::wstring* first, std::wstring* second, std::wstring* third) const;
    virtual QColor GetFixedColor() const;
    // The window's menu bar and toolbars.
    virtual void ApplyToCommandBars(QMainWindow& frame);
    // The window's dock widgets.
    virtual void ApplyToDockingPanes(QMainWindow& frame);
    // The common look of the other controls below root (tabs and the like).
    virtual void ApplyToControls(QWidget& root);
    virtual void ApplyToPropertyGrid(QWidget& grid);
    virtual void ApplyToButton(QAbstractButton& button);
    virtual void ApplyToTaskPanel(QWidget& panel);
    virtual void ApplyToHeader(QHeaderView& header);
    // A command bar made later takes the look of the window's command bars.
    virtual void ShareCommandBarsPaint(QMainWindow& frame, QWidget& bar);

    const SAppSkin& GetSkin() const { return m_skin; }
    // The skin has a descriptor and its scheme's ini file name holds "Blue" (exact case).
    bool IsBlueScheme() const;

    // The palette colour standing for a system-colour index (2 active caption, 3 inactive
    // caption, 9 caption text, 13 highlight, 15 button face, 19 inactive caption text);
    // an unknown index gives the window colour.
    static QColor GetSystemColor(int index, const QPalette& palette);
    // "#RRGGBB".
    static std::wstring FormatHtmlColor(const QColor& color);

protected:
    // Sets the look's number and style sheet on one widget.
    static void SetLook(QWidget& widget, int look, const QString& styleSheet);
    // A top-to-bottom gradient for a style sheet.
    static QString GradientCss(const QColor& top, const QColor& bottom);
    // The auxiliary font on a button (as the command bars' font).
    static void ApplyAuxFont(QAbstractButton& button);

private:
    SAppSkin m_skin;
    // The gradient (standard: colour 2 at both ends) and the colour drawn on it (9); the
    // docking panes' look replaces both in the base theme.
    QColor m_gradientLight;
    QColor m_gradientDark;
    QColor m_secondColor;
    QColor m_markupFirst;  // colour 3
    QColor m_markupSecond; // colour 19
    QColor m_furtherColor; // colour 13
};

} // namespace QBUI
