#pragma once
// "RCImage": an image whose Source is the id of an icon or bitmap of the common resource
// module. Like "Image" it never names a file or an address: nothing is fetched.

#include "uifw/markup/CMarkupElement.h"

namespace XTPExt {

class CMarkupRCImage : public CMarkupElement {
public:
    CMarkupRCImage() : CMarkupElement(L"RCImage", Kind::UI) {}
};

} // namespace XTPExt
