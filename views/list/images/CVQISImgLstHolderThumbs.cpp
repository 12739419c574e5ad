/*
 * Collects finished cells in a vector that grows until a reset, with two maps that lead from item
 * ids and from icon indexes to positions in it. The default image is loaded first and so takes
 * index 0 when it can be loaded. MakeIconCell and MakeBitmapCell paint cells of the right size for
 * AddIconCell and AddItemThumbnail. An index holds good until ResetThumbnails, which empties the
 * vector and both maps together.
 */
#include "views/list/images/CVQISImgLstHolderThumbs.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "views/list/images/CISImageListPixmaps.h"

#include <QPainter>

namespace QBUI {

namespace {

constexpr UINT kDefaultBitmapId = 282;
constexpr int kShadowOffset = 4;
constexpr int kShadowDepth = 7;

QPixmap EmptyCell()
{
    QPixmap cell(CVQISImgLstHolderThumbs::kCellSize, CVQISImgLstHolderThumbs::kCellSize);
    cell.fill(ThumbnailBackground());
    return cell;
}

QPoint Centred(const QSize& size)
{
    // A picture of 60 by 40 goes to (20, 30): (100 - 60) / 2 and (100 - 40) / 2.
    return {(CVQISImgLstHolderThumbs::kCellSize - size.width()) / 2, (CVQISImgLstHolderThumbs::kCellSize - size.height()) / 2};
}

} // namespace

CVQISImgLstHolderThumbs::CVQISImgLstHolderThumbs() { AddDefaultImage(); }

void CVQISImgLstHolderThumbs::AddDefaultImage()
{
    // Set back first, so that a load that fails leaves -1 and not an index into the emptied
    // vector.
    m_default = -1;
    m_cells.clear();
    RunHandlerGuarded(L"CVQISImgLstHolderThumbs::AddDefaultImage", [&] {
        const QPixmap image = MakeImagePixmap(*LoadBitmapFromCommonRC(kDefaultBitmapId), kCellSize);
        if (image.isNull())
            return;
        m_cells.push_back(image);
        m_default = 0;
    });
}

void CVQISImgLstHolderThumbs::ResetThumbnails()
{
    m_items.clear();
    m_icons.clear();
    AddDefaultImage();
}

int CVQISImgLstHolderThumbs::AddItemThumbnail(ULONGLONG itemId, const QPixmap& cell)
{
    // An earlier cell of the item stays in the vector, because taking it out would shift the
    // positions that the maps hold.
    m_cells.push_back(cell);
    const int index = GetImageCount() - 1;
    m_items[itemId] = index;
    return index;
}

int CVQISImgLstHolderThumbs::GetThumbnailIndex(ULONGLONG itemId) const
{
    const auto found = m_items.find(itemId);
    return found == m_items.end() ? m_default : found->second;
}

int CVQISImgLstHolderThumbs::FindIconCell(int iconIndex) const
{
    const auto found = m_icons.find(iconIndex);
    return found == m_icons.end() ? -1 : found->second;
}

int CVQISImgLstHolderThumbs::AddIconCell(int iconIndex, const QPixmap& cell)
{
    m_cells.push_back(cell);
    const int index = GetImageCount() - 1;
    m_icons[iconIndex] = index;
    return index;
}

QPixmap CVQISImgLstHolderThumbs::GetImage(int index) const
{
    return index >= 0 && index < GetImageCount() ? m_cells[static_cast<std::size_t>(index)] : QPixmap();
}

QColor ThumbnailBackground() { return QColor(255, 247, 231); }

QPixmap MakeIconCell(const QPixmap& icon)
{
    QPixmap cell = EmptyCell();
    if (icon.isNull())
        return cell;
    const int box = CVQISImgLstHolderThumbs::kCellSize;
    // An icon of 200 by 100 becomes 100 by 50 and is then drawn at (0, 25).
    const QPixmap fitted = icon.width() > box || icon.height() > box
                               ? icon.scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                               : icon;
    QPainter painter(&cell);
    painter.drawPixmap(Centred(fitted.size()), fitted);
    return cell;
}

QPixmap MakeBitmapCell(const QImage& picture)
{
    QPixmap cell = EmptyCell();
    if (picture.isNull())
        return cell;
    const QPoint at = Centred(picture.size());
    QPainter painter(&cell);
    // The shadow fades out over its depth: each ring a little lighter than the one inside.
    const QRect shadow(at + QPoint(kShadowOffset, kShadowOffset), picture.size());
    // The widest ring is painted first and the narrower ones over it, so the grey adds up towards
    // the middle.
    for (int ring = kShadowDepth; ring >= 1; --ring) {
        QColor grey(128, 128, 128);
        // Ring 7 gets alpha 255 * 1 / 28 = 9, ring 1 gets 255 * 7 / 28 = 63.
        grey.setAlpha(255 * (kShadowDepth - ring + 1) / (kShadowDepth * 4));
        painter.setPen(Qt::NoPen);
        painter.setBrush(grey);
        // The growth is a whole number, 3 pixels for ring 7 and 0 for ring 1, while the corner
        // radius keeps its half, 3.5 for ring 7.
        painter.drawRoundedRect(shadow.adjusted(-ring / 2, -ring / 2, ring / 2, ring / 2), ring / 2.0, ring / 2.0);
    }
    // Drawn last to cover the shadow, which shows only right and below: even the widest ring
    // begins 4 - 3 = 1 pixel inside the picture's left and top edges.
    painter.drawImage(at, picture);
    return cell;
}

} // namespace QBUI
