#pragma once
// Reading a decoded picture the way it is shown: rows counted from the top.

#include "scan/imaging/CFIBitmap.h"

#include <FreeImage.h>

namespace qbtest {

inline RGBQUAD PixelFromTop(const RKFreeImage::CFIBitmapPtr& bitmap, int x, int y)
{
    RGBQUAD c{};
    FreeImage_GetPixelColor(bitmap->GetHandle(), x, bitmap->GetHeight() - 1 - y, &c);
    return c;
}

} // namespace qbtest
