#pragma once
// The Office 2007 look of report and list headers: sections on a light-to-darker blue
// gradient as a style sheet, and the sort arrow drawn as a filled triangle in the darker
// blue. The style sheet is the caller's to set (themes keep their looks in style sheets);
// Attach makes the header draw its sort arrow through the theme.

#include <QColor>
#include <QPoint>
#include <QString>

class QHeaderView;
class QPainter;

namespace XTPExt {

class CXTHeaderCtrlThemeOffice2007 {
public:
    CXTHeaderCtrlThemeOffice2007();

    // Takes the theme's colours again.
    void RefreshMetrics();
    // The light end of the sections' gradient.
    QColor GetLightColor() const { return m_light; }
    // The dark end of the gradient, also the colour of the sort arrow.
    QColor GetArrowColor() const { return m_dark; }

    // The style sheet of a header in this look.
    QString StyleSheet() const;
    // The triangle through the three points, outline and inside in the arrow colour.
    void DrawSortArrow(QPainter& painter, const QPoint (&points)[3]) const;

    // The header draws its sort arrow with DrawSortArrow until Detach; attaching again
    // replaces the earlier arrow style.
    void Attach(QHeaderView& header) const;
    // The header draws its sort arrow with its own style again; nothing when not attached.
    static void Detach(QHeaderView& header);

private:
    QColor m_light;
    QColor m_dark;
};

} // namespace XTPExt
