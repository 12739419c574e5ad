#pragma once
// The image attributes a loaded picture gives its item: its size, colour depth and
// description, as the image driver writes them and a thumbnail carries them.

#include "platform/win/WinTypes.h"

#include <string>

namespace RKFreeImage {
class CFIBitmap;
}

namespace VQScan {

struct SImageAttributes {
    WORD width = 0;
    WORD height = 0;
    WORD bpp = 0;
    bool hasDescription = false;
    std::wstring description;
    bool operator==(const SImageAttributes&) const = default;
};

// Width, height and depth of a loaded picture, and the description from its first text
// comment. A picture decoded at reduced size tells its original size in the comments
// "OriginalJPEGWidth" and "OriginalJPEGHeight", which then give width and height and are
// never taken as the description. A size a WORD cannot hold is 0.
SImageAttributes ReadImageAttributes(const RKFreeImage::CFIBitmap& bitmap);

} // namespace VQScan
