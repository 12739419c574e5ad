/*
 * Turns item images into Qt pixmaps and caches those of an image list. MakeImagePixmap does the
 * decoding, theme lookup and scaling for both ItemIconPixmap, which caches nothing, and
 * CISImageListPixmaps. The class keeps plain icons by index and composed ones by icon and overlay
 * number, and the composed ones are built from the plain ones. Neither key names the list, so one
 * object serves one list until Clear is called.
 */
#include "views/list/images/CISImageListPixmaps.h"

#include "model/categories/CISCtgIconHelper.h"
#include "views/list/images/CISOverlayManager.h"
#include "views/list/images/CVQISImgLstHolder.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QPainter>

namespace QBUI {

QPixmap ItemIconPixmap(const CVQISPtr& item, int size)
{
    SISIcon icon;
    try {
        icon = CISCtgIconHelper(item).GetIcon(size <= 16 ? CISCtgIconHelper::kSmallIcon : CISCtgIconHelper::kLargeIcon);
    } catch (const CVQRCError&) {
        icon = SISIcon{L"folder", nullptr};
    }
    // The item's own image wins over a theme name. A name gets the theme prefix here only so that
    // MakeImagePixmap recognises it and strips the prefix again.
    if (icon.image)
        return MakeImagePixmap(*icon.image, size);
    SResImage themed;
    themed.path = std::wstring(CVQISImgLstHolder::kThemePrefix) + icon.themeName;
    return MakeImagePixmap(themed, size);
}

QPixmap MakeImagePixmap(const SResImage& image, int size)
{
    QPixmap pixmap;
    // PNG bytes settle the matter: if they do not decode, the result is null and the path is not
    // tried. A size of 0 or less keeps the picture's own size, and a 32 by 16 picture at size 16
    // becomes 16 by 8, as the proportions are kept.
    if (image.png) {
        if (pixmap.loadFromData(image.png->data(), static_cast<uint>(image.png->size()), "PNG") && size > 0
            && (pixmap.width() != size || pixmap.height() != size))
            pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pixmap;
    }
    const std::wstring prefix = CVQISImgLstHolder::kThemePrefix;
    if (image.path.rfind(prefix, 0) == 0) {
        const QString name = QString::fromStdWString(image.path.substr(prefix.size()));
        QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull()) {
            // Without an icon theme the style's own pictures stand in.
            const QStyle::StandardPixmap standard = name.startsWith(QLatin1String("folder"))  ? QStyle::SP_DirIcon
                                                    : name.startsWith(QLatin1String("drive")) ? QStyle::SP_DriveHDIcon
                                                                                               : QStyle::SP_FileIcon;
            icon = QApplication::style()->standardIcon(standard);
        }
        pixmap = icon.pixmap(size, size);
        if (size > 0 && pixmap.width() < size && pixmap.height() < size) {
            // The theme has no picture of this size (large icons came out at 24 pixels): the
            // next larger one it has, else its largest, scaled to the size.
            QSize best;
            // For size 32 and available widths 16, 24, 48 and 64, best goes 16, 24, 48 and stays
            // at 48, the smallest that is large enough. With only 16 and 24 it ends at 24.
            for (const QSize& available : icon.availableSizes()) {
                const bool larger = available.width() >= size && available.height() >= size;
                const bool bestLarger = best.isValid() && best.width() >= size && best.height() >= size;
                if (!best.isValid() || (larger && (!bestLarger || available.width() < best.width()))
                    || (!larger && !bestLarger && available.width() > best.width()))
                    best = available;
            }
            const QPixmap source = best.isValid() && best.width() > pixmap.width() ? icon.pixmap(best) : pixmap;
            if (!source.isNull())
                pixmap = source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
    }
    return pixmap;
}

QPixmap CISImageListPixmaps::GetPixmap(const CIndexedImageList& images, int index)
{
    const auto& list = images.GetImages();
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(index)])
        return {};
    auto it = m_pixmaps.find(index);
    // An image that gives no pixmap is cached as a null one too, so it is not decoded again on
    // each call.
    if (it == m_pixmaps.end())
        it = m_pixmaps.emplace(index, MakeImagePixmap(*list[static_cast<std::size_t>(index)], images.GetImageWidth())).first;
    return it->second;
}

QPixmap CISImageListPixmaps::GetPixmap(const CIndexedImageList& images, int index, const CISOverlayManager* overlays,
                                       int overlay)
{
    // The overlay number is not an image index: the manager translates it into one, and that image
    // comes from the same list as the icon.
    const int overlayImage = overlays && overlay > 0 ? overlays->GetOverlayImage(overlay) : -1;
    if (overlayImage < 0)
        return GetPixmap(images, index);
    auto key = std::make_pair(index, overlay);
    auto it = m_overlaid.find(key);
    if (it != m_overlaid.end())
        return it->second;
    QPixmap icon = GetPixmap(images, index);
    // A painter cannot draw on a null pixmap, so a missing icon becomes a transparent one and the
    // overlay still shows.
    if (icon.isNull()) {
        icon = QPixmap(images.GetImageWidth(), images.GetImageHeight());
        icon.fill(Qt::transparent);
    }
    // Painting detaches this copy from the pixmap stored in m_pixmaps, so the plain icon stays
    // without the overlay. The painter is ended before the result is copied into the map.
    QPainter painter(&icon);
    painter.drawPixmap(icon.rect(), GetPixmap(images, overlayImage));
    painter.end();
    return m_overlaid.emplace(key, icon).first->second;
}

void CISImageListPixmaps::Clear()
{
    m_pixmaps.clear();
    m_overlaid.clear();
}

} // namespace QBUI
