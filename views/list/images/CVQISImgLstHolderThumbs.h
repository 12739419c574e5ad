#pragma once
// The 100 x 100 cells of the thumbnail display: a default image (bitmap 282), the picture
// cell made for each item that has a stored picture, and one icon cell per icon, shared by
// every item that shows it. GUI thread only (the cells are pixmaps).

#include "platform/win/WinTypes.h"

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <unordered_map>
#include <vector>

namespace QBUI {

class CVQISImgLstHolderThumbs {
public:
    static constexpr int kCellSize = 100;

    // Adds the default image.
    CVQISImgLstHolderThumbs();

    // Only the default image stays.
    void ResetThumbnails();
    // The item's cell from now on (an earlier one of the item is no longer shown); its index.
    int AddItemThumbnail(ULONGLONG itemId, const QPixmap& cell);
    // The cell entered for the item, else the default index.
    int GetThumbnailIndex(ULONGLONG itemId) const;
    bool HasThumbnail(ULONGLONG itemId) const { return m_items.contains(itemId); }
    // The cell of an icon of the large icon list; -1 until added.
    int FindIconCell(int iconIndex) const;
    int AddIconCell(int iconIndex, const QPixmap& cell);

    // -1 when bitmap 282 could not be loaded.
    int GetDefaultIndex() const { return m_default; }
    int GetImageCount() const { return static_cast<int>(m_cells.size()); }
    // Null for an index that is not there.
    QPixmap GetImage(int index) const;

private:
    void AddDefaultImage();

    std::vector<QPixmap> m_cells;
    std::unordered_map<ULONGLONG, int> m_items;
    std::unordered_map<int, int> m_icons;
    int m_default = -1;
};

// The background of every cell, RGB(255, 247, 231).
QColor ThumbnailBackground();
// The icon centred on the background at its own size (fitted into the cell when larger).
QPixmap MakeIconCell(const QPixmap& icon);
// The fitted picture centred on the background with a grey shadow 4 pixels right and down.
QPixmap MakeBitmapCell(const QImage& picture);

} // namespace QBUI
