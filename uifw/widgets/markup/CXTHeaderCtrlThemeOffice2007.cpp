/*
 * Supplies a blue look for header views: a style sheet text for the sections and a proxy style for
 * the sort arrow. Attach puts the proxy style on a header as its child, and Detach finds it again
 * by object name and removes it. When the header paints, the proxy style works out the triangle
 * and lets its own copy of the theme fill it.
 */
#include "uifw/widgets/markup/CXTHeaderCtrlThemeOffice2007.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPolygon>
#include <QProxyStyle>
#include <QStyleOptionHeader>

#include <algorithm>

namespace XTPExt {

namespace {

constexpr const char* kArrowStyleName = "qbHeaderArrowStyle";

// The application's style with the header's sort arrow drawn by the theme; a child of the
// header it is set on.
class CHeaderArrowStyle : public QProxyStyle {
public:
    explicit CHeaderArrowStyle(const CXTHeaderCtrlThemeOffice2007& theme)
        : QProxyStyle(QApplication::style()->name()), m_theme(theme)
    {
        setObjectName(QString::fromLatin1(kArrowStyleName));
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (element != PE_IndicatorHeaderArrow || !header || header->sortIndicator == QStyleOptionHeader::None) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // A triangle twice as wide as high, centred in the arrow's place.
        const QRect r = option->rect;
        // Half the base is half the shorter side less one, at least 2. A 12 by 9 place at the
        // origin gives half 3 and centre (5, 4), so an up arrow has its base from (2, 6) to (8, 6)
        // and its tip at (5, 3).
        const int half = std::max(2, std::min(r.width(), r.height()) / 2 - 1);
        const int cx = r.center().x();
        const int top = r.center().y() - half / 2;
        const int bottom = top + half;
        const bool up = header->sortIndicator == QStyleOptionHeader::SortUp;
        const QPoint points[3] = {QPoint(cx - half, up ? bottom : top), QPoint(cx + half, up ? bottom : top),
                                  QPoint(cx, up ? top : bottom)};
        painter->save();
        m_theme.DrawSortArrow(*painter, points);
        painter->restore();
    }

private:
    // A copy, so the style does not depend on the lifetime of the theme that attached it; colours
    // changed there later need another Attach.
    CXTHeaderCtrlThemeOffice2007 m_theme;
};

CHeaderArrowStyle* ArrowStyleOf(QHeaderView& header)
{
    // The class has no Q_OBJECT, so the type test matches any QProxyStyle child and the name
    // singles this one out.
    return header.findChild<CHeaderArrowStyle*>(QString::fromLatin1(kArrowStyleName), Qt::FindDirectChildrenOnly);
}

} // namespace

CXTHeaderCtrlThemeOffice2007::CXTHeaderCtrlThemeOffice2007()
{
    RefreshMetrics();
}

void CXTHeaderCtrlThemeOffice2007::RefreshMetrics()
{
    m_light = QColor(226, 238, 255);
    m_dark = QColor(154, 198, 255);
}

QString CXTHeaderCtrlThemeOffice2007::StyleSheet() const
{
    return QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1,"
                          " stop:1 %2); border: 0; border-right: 1px solid %2; border-bottom: 1px solid %2;"
                          " padding: 2px 4px; }")
        .arg(m_light.name(), m_dark.name());
}

void CXTHeaderCtrlThemeOffice2007::DrawSortArrow(QPainter& painter, const QPoint (&points)[3]) const
{
    painter.setPen(QPen(m_dark, 1));
    painter.setBrush(m_dark);
    painter.drawPolygon(points, 3, Qt::WindingFill);
}

void CXTHeaderCtrlThemeOffice2007::Attach(QHeaderView& header) const
{
    // Looked up before the new style becomes a child under the same name, and deleted only once
    // the header has stopped using it.
    CHeaderArrowStyle* old = ArrowStyleOf(header);
    auto* style = new CHeaderArrowStyle(*this);
    // setStyle does not take ownership; the parent makes the header delete the style.
    style->setParent(&header);
    header.setStyle(style);
    delete old;
    header.viewport()->update();
}

void CXTHeaderCtrlThemeOffice2007::Detach(QHeaderView& header)
{
    CHeaderArrowStyle* style = ArrowStyleOf(header);
    if (!style)
        return;
    header.setStyle(nullptr);
    delete style;
    header.viewport()->update();
}

} // namespace XTPExt
