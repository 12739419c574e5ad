#pragma once
// The image driver ("DrvImg", code "IMGG", 1.0): width, height and colour depth of pictures.
// When the scan makes the item's image preview (the preview service and the image preview
// creator both enabled, the preview module loaded in the item's catalogue), the creator loads
// the whole picture anyway and writes these attributes through WriteImageAttributes; the
// driver then writes nothing. Otherwise it reads them from the
// file's header alone, for the formats whose header the image library reads; pictures of
// other formats keep no size. Switchable in a profile.

#include "scan/drivers/media/CISPDMediaBaseImpl.h"

#include "model/item/CVQISImpl.h"

#include <string>

namespace RKFreeImage {
class CFIBitmap;
}

namespace VQScan {

// The image attributes a loaded picture gives its item.
struct SImageAttributes {
    WORD width = 0;
    WORD height = 0;
    WORD bpp = 0;
    bool hasDescription = false;
    std::wstring description;
    bool operator==(const SImageAttributes&) const = default;
};

class CISPDImgImpl : public CISPDMediaBaseImpl {
public:
    static constexpr const wchar_t* kName = L"DrvImg";

    // The attributes it owns must be registered in the attribute registry.
    CISPDImgImpl();

    HRESULT Scan(const SScanQueueElement& element, const SScanParams& params) override;

    // "ImgX", "ImgY" and "ImgBPP" of a loaded picture, and "SDADesc" from its first text
    // comment. A picture decoded at reduced size tells its original size in the comments
    // "OriginalJPEGWidth" and "OriginalJPEGHeight", which then give "ImgX" and "ImgY" and
    // are never taken as the description. Throws CVQError when the item cannot hold them.
    static void WriteImageAttributes(CVQISImpl& item, const RKFreeImage::CFIBitmap& bitmap);
    // The same in two steps: what the picture gives, then its writing.
    static SImageAttributes ReadImageAttributes(const RKFreeImage::CFIBitmap& bitmap);
    static void WriteImageAttributes(CVQISImpl& item, const SImageAttributes& attributes);
};

} // namespace VQScan
