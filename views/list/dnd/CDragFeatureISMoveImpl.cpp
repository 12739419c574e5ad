/*
 * Makes the picture that follows the cursor while catalogue items are dragged. CreateDragImage
 * chooses the text and icon from the number of items, and MakeDragImagePixmap sizes a pixmap
 * around them and paints it.
 */
#include "views/list/dnd/CDragFeatureISMoveImpl.h"

#include "core/resources/VQResources.h"
#include "model/helpers/ISNameHelpers.h"
#include "uifw/widgets/dnd/CDragImagePixmap.h"
#include "views/list/images/CISImageListPixmaps.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace QBUI {

namespace {

constexpr int kIconSize = 16;
constexpr int kStackStep = 2;
const QColor kFrameFill(0, 0, 150);
const QColor kFrameLine(100, 100, 100);

} // namespace

QPixmap MakeDragImagePixmap(const QString& text, const QPixmap& icon, bool stacked)
{
    const QFontMetrics metrics(QApplication::font());
    const QSize textSize = metrics.size(Qt::TextSingleLine, text);
    // A text of 50 by 14 pixels gives a frame of 53 by 17, or 69 by 17 with an icon.
    int width = textSize.width() + 3;
    int height = textSize.height() + 3;
    const bool hasIcon = !icon.isNull();
    if (hasIcon)
        width += kIconSize;
    // When stacked this is 4: the pixmap grows by 4 each way and frames are drawn at offsets 4, 2
    // and 0, so the front one covers the others.
    const int stack = stacked ? 2 * kStackStep : 0;
    QPixmap pixmap(width + stack, height + stack);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(kFrameLine);
    painter.setBrush(kFrameFill);
    // Back to front: the farthest frame first.
    for (int offset = stack; offset >= 0; offset -= kStackStep)
        painter.drawRect(offset, offset, width - 1, height - 1);
    if (hasIcon)
        painter.drawPixmap(1, 1, kIconSize, kIconSize, icon);
    painter.setPen(Qt::white);
    painter.setFont(QApplication::font());
    // The text is centred in the space right of the icon, not in the whole frame.
    const QRect textRect(hasIcon ? kIconSize : 0, 0, width - (hasIcon ? kIconSize : 0), height);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
    return pixmap;
}

RKUIMFC::CDragImagePtr CDragFeatureISMoveImpl::CreateDragImage()
{
    // No items means no drag image, and GetAt(0) below is sure of an item.
    if (!m_items || m_items->IsEmpty())
        return nullptr;
    QString text;
    QPixmap icon;
    const bool several = m_items->GetCount() > 1;
    if (several) {
        text = QString::fromStdWString(LoadResStringOrThrow(kSeveralItemsText));
    } else {
        const CVQISPtr& item = m_items->GetAt(0);
        text = QString::fromStdWString(GetISDisplayName(item));
        icon = ItemIconPixmap(item, kIconSize);
    }
    return std::make_shared<QBUI::CDragImagePixmap>(MakeDragImagePixmap(text, icon, several));
}

} // namespace QBUI
