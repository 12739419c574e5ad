#pragma once
// The pixmaps of an item image list, made on the GUI thread from the list's images (PNG
// bytes, or a themed icon name) and kept by index; an icon with an overlay is drawn once per
// (icon, overlay) pair. GUI thread only.

#include "model/item/CVQISI.h"
#include "uifw/images/CIndexedImageList.h"

#include <QPixmap>

#include <map>
#include <utility>

namespace QBUI {

class CISOverlayManager;

// The pixmap of one image at the size (its PNG, or its themed name); null when neither gives one.
QPixmap MakeImagePixmap(const SResImage& image, int size);
// The item's own icon at 16 or 32 pixels; an icon missing from the resources gives the
// generic folder's.
QPixmap ItemIconPixmap(const CVQISPtr& item, int size);

class CISImageListPixmaps {
public:
    // Null for an index the list does not have.
    QPixmap GetPixmap(const CIndexedImageList& images, int index);
    // The icon with the overlay number drawn over it (0: the icon alone).
    QPixmap GetPixmap(const CIndexedImageList& images, int index, const CISOverlayManager* overlays, int overlay);
    // Forget every pixmap (another list).
    void Clear();

private:
    std::map<int, QPixmap> m_pixmaps;
    std::map<std::pair<int, int>, QPixmap> m_overlaid;
};

} // namespace QBUI
