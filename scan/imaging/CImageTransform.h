#pragma once
// Size changes of a bitmap that it does not own; results are new bitmaps.

#include "platform/win/WinTypes.h"
#include "scan/imaging/CFIBitmap.h"

namespace RKFreeImage {

class CImageTransform {
public:
    explicit CImageTransform(FIBITMAP* bitmap) : m_bitmap(bitmap) {}

    // filter: the library's rescale filter (0 box). out holds an empty bitmap when the library
    // made none, so that the caller's next step on it fails.
    HRESULT Rescale(int width, int height, int filter, CFIBitmapPtr& out) const;
    // The larger side becomes at most maxSide, the result in 24 or 32 bits.
    HRESULT MakeThumbnail(int maxSide, CFIBitmapPtr& out) const;

private:
    FIBITMAP* m_bitmap;
};

} // namespace RKFreeImage
