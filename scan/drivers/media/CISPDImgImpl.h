#pragma once
// The image driver ("DrvImg", code "IMGG", 1.0): width, height and colour depth of pictures.
// When the scan makes the item's image preview (the preview service and the image preview
// creator both enabled, the preview module loaded in the item's catalogue), the creator loads
// the whole picture anyway and writes these attributes through WriteImageAttributes; the
// driver then writes nothing, and a picture the creator cannot load gets them from its
// header through WriteHeaderAttributes. Otherwise the driver reads them from the file's
// header alone, for the formats whose header the image library reads; pictures of other
// formats keep no size. Switchable in a profile.

#include "scan/drivers/media/CISPDMediaBaseImpl.h"
#include "scan/imaging/ImageAttributes.h"

#include "model/item/CVQISImpl.h"

#include <string>

namespace RKFreeImage {
class CFIBitmap;
}

namespace VQScan {

class CISPDImgImpl : public CISPDMediaBaseImpl {
public:
    static constexpr const wchar_t* kName = L"DrvImg";

    // The attributes it owns must be registered in the attribute registry.
    CISPDImgImpl();

    HRESULT Scan(const SScanQueueElement& element, const SScanParams& params) override;

    // "ImgX", "ImgY" and "ImgBPP" of a loaded picture, and "SDADesc" from its first text
    // comment, as ReadImageAttributes (scan/imaging/ImageAttributes.h) reads them. Throws
    // CVQError when the item cannot hold them.
    static void WriteImageAttributes(CVQISImpl& item, const RKFreeImage::CFIBitmap& bitmap);
    static void WriteImageAttributes(CVQISImpl& item, const SImageAttributes& attributes);
    // "ImgX", "ImgY" and "ImgBPP" from the header of the picture in content (read from its
    // start, through the scan's extractor when it has one), for a format whose header the
    // image library reads. The reader's failure code when it cannot; a file its extractor
    // stopped on throws CVQError.
    static HRESULT WriteHeaderAttributes(CVQISImpl& item, const CVQFilePtr& content, int format);
};

} // namespace VQScan
