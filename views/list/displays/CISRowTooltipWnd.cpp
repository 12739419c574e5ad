/*
 * Shows an item row's tooltip: ShowTip chooses a picture, lays the page out in a text document,
 * sizes the window to it and shows it beside the given point. paintEvent later draws that same
 * document over a gradient. The document asks loadResource for its image, so ShowTip sets the
 * picture before the page.
 */
#include "views/list/displays/CISRowTooltipWnd.h"

#include "views/list/images/CISImageListPixmaps.h"
#include "views/list/images/CVQISImgLstHolder.h"
#include "views/list/images/ISPreviewPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QUrl>

namespace QBUI {

namespace {

constexpr int kPicture = 32;
constexpr int kMaxWidth = 320;

} // namespace

QVariant CISTooltipDocument::loadResource(int type, const QUrl& name)
{
    // Only the generator's own picture name is answered; an image by another name gets an empty
    // value.
    if (type == QTextDocument::ImageResource && name.toString() == QString::fromWCharArray(CISTooltipTextGenerator::kPictureName))
        return m_picture;
    return {};
}

QImage MakeTooltipPicture(const SRowTooltip& tip)
{
    // A null picture is no error here: it sends the choice on to the icon, first an image given
    // directly, then a theme name.
    QImage picture = DecodePreviewFitted(tip.thumbnail, kPicture);
    if (!picture.isNull())
        return picture;
    if (tip.icon.image)
        return MakeImagePixmap(*tip.icon.image, kPicture).toImage();
    if (!tip.icon.themeName.empty()) {
        SResImage themed;
        themed.path = CVQISImgLstHolder::kThemePrefix + tip.icon.themeName;
        return MakeImagePixmap(themed, kPicture).toImage();
    }
    return {};
}

CISRowTooltipWnd::CISRowTooltipWnd(QWidget* parent) : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_document.setDocumentMargin(6);
}

void CISRowTooltipWnd::ShowTip(const SRowTooltip& tip, const QPoint& screenPoint)
{
    m_document.SetPicture(MakeTooltipPicture(tip));
    m_document.setHtml(QString::fromStdWString(tip.html));
    m_document.setTextWidth(kMaxWidth);
    // The page is wrapped at 320 first, then shrunk to what its text needs: an ideal width of 150
    // with margins of 6 gives 162.
    m_document.setTextWidth(std::min<qreal>(kMaxWidth, m_document.idealWidth() + 2 * m_document.documentMargin()));
    // The two extra pixels hold the one-pixel frame, which paintEvent allows for by shifting the
    // page by (1, 1).
    resize(m_document.size().toSize() + QSize(2, 2));
    move(screenPoint + QPoint(16, 16));
    show();
    update();
}

void CISRowTooltipWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(0.5, QColor(228, 236, 248));
    gradient.setColorAt(1, QColor(198, 214, 235));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(118, 118, 118));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.translate(1, 1);
    m_document.drawContents(&painter);
}

} // namespace QBUI
