#pragma once
// What an item view offers to the drags of catalogue items (CDragFeatureSupportISViewImpl):
// the item under a screen point, the drop highlight on an item, and three notifications of
// a drag passing over it (a tree may open hovered nodes with them; the lists ignore them).
// An item view that takes part answers this interface by its id and CAppViewISI (its
// selection) through QueryInterface. GUI thread only.

#include "model/item/CVQISI.h"
#include "platform/win/WinTypes.h"
#include "uifw/routing/VQUITypes.h"

#include <memory>

namespace QBUI {

class CVQAppViewDragSupportISViewI {
public:
    // {4411BFE0-79D8-4A33-A6FE-86B99979DA7A}
    static constexpr GUID GetIID()
    {
        return qbwin::MakeGuid(0x4411BFE0, 0x79D8, 0x4A33, {0xA6, 0xFE, 0x86, 0xB9, 0x99, 0x79, 0xDA, 0x7A});
    }

    virtual ~CVQAppViewDragSupportISViewI() = default;
    // On every move of an item drag over the view (screen point, the mouse's MK_ flags).
    virtual void ViewDragOver(SPoint point, UINT keyState) = 0;
    virtual void ViewDragEnter() = 0;
    virtual void ViewDragLeave() = 0;
    // The item under the screen point; false (item untouched) when there is none.
    virtual bool GetItemAtPoint(SPoint point, CVQISPtr& item) = 0;
    // Shows (on) or removes the drop highlight of the item's row or node.
    virtual void HighlightDropTarget(const CVQISPtr& item, bool on) = 0;
};

using CVQAppViewDragSupportISViewPtr = std::shared_ptr<CVQAppViewDragSupportISViewI>;

} // namespace QBUI
