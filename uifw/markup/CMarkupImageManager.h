#pragma once
// The images that markup shows by id besides the resources: controls register a picture
// (an icon or bitmap of the common module, often at another size) and put the id they get
// into their markup as an image Source. Ids start above every resource id (65535), so a
// page's Source that names a resource never meets a registered image. Ids are handed out
// in rising order (after the last one, from the first free one again); 0xFFFFFFFF, which
// markup writes for "no image", is never one.

#include "core/resources/VQResources.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace XTPExt {

class CMarkupImageManager {
public:
    using ImagePtr = std::shared_ptr<const SResImage>;

    static constexpr std::uint32_t kFirstCustomId = 0x10000;

    // The process-wide manager that markup rendering reads.
    static CMarkupImageManager& Instance();

    // Registers the image and answers its new id; throws CVQError (E_INVALIDARG) for no image
    // and E_OUTOFMEMORY when every id is taken.
    std::uint32_t AddCustomIcon(ImagePtr image);
    // Unregisters an id; an id not registered is ignored.
    void RemoveIcon(std::uint32_t id);
    // The image registered under the id; null when there is none.
    ImagePtr GetImage(std::uint32_t id) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::uint32_t, ImagePtr> m_images;
    std::uint32_t m_next = kFirstCustomId;
};

} // namespace XTPExt
