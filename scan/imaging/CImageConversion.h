#pragma once
// Pixel-format changes of a bitmap that it does not own; results are new bitmaps.

#include "scan/imaging/CFIBitmap.h"

namespace RKFreeImage {

class CImageConversion {
public:
    explicit CImageConversion(FIBITMAP* bitmap) : m_bitmap(bitmap) {}

    // True and the new bitmap in out when the library made one; out untouched otherwise (a
    // failed allocation is told to the caller's RKFreeImage::CLibraryCall).
    bool ConvertTo24Bits(CFIBitmapPtr& out) const;

private:
    FIBITMAP* m_bitmap;
};

} // namespace RKFreeImage
