/*
 * Turns an icon id into a QIcon by decoding the PNG bytes of the resource image; id 0, a missing
 * image, undecodable data and a standard exception all end in a null icon.
 */
#include "uifw/widgets/containers/VQViewLook.h"

#include "core/resources/VQResources.h"

#include <QPixmap>

#include <exception>

namespace RKUIMFC {

QIcon LoadViewIcon(UINT iconId)
{
    if (iconId == 0)
        return {};
    try {
        const std::shared_ptr<const SResImage> image = LoadIconFromCommonRC(iconId, 1);
        if (!image || !image->png)
            return {};
        QPixmap pixmap;
        if (!pixmap.loadFromData(image->png->data(), static_cast<uint>(image->png->size()), "PNG"))
            return {};
        return QIcon(pixmap);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace RKUIMFC
