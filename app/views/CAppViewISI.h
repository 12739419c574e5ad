#pragma once
// The interface of the views that show catalogue items (the lists, the catalogue tree, the
// item properties and the test view): the commands of the main window reach a view's items
// through it: rename in place, select all, select by key, the view's own selection and its
// focused item.

#include "core/errors/VQError.h"
#include "model/item/CVQISI.h"
#include "model/item/SISKey.h"
#include "uifw/views/CAppViewI.h"

#include <memory>

namespace QBUI {

class CAppViewISI : public CVQQIntI {
public:
    // {F0E4C0E3-1C7D-4D2C-BC8E-AB9D2FD3469A}
    static constexpr GUID GetIID()
    {
        return qbwin::MakeGuid(0xF0E4C0E3, 0x1C7D, 0x4D2C, {0xBC, 0x8E, 0xAB, 0x9D, 0x2F, 0xD3, 0x46, 0x9A});
    }

    // Whether SelectAll does anything in this view.
    virtual bool CanSelectAll() = 0;
    // Starts the in-place renaming of the item's name; false when the view cannot.
    virtual bool EditItemLabel(const CVQISPtr& item) = 0;
    virtual void SelectAll() = 0;
    // Selects the rows of the keys; false when the view could not.
    virtual bool SelectItems(const SISKeyArray& keys) = 0;
    // The focused item and every selected one; false when nothing is selected.
    virtual bool GetSelection(SISKey& focused, SISKeyArray& keys) = 0;
    // The key of the focused item; false when no item has the focus.
    virtual bool GetFocusedIS(SISKey& key) = 0;
};

using CAppViewISPtr = std::shared_ptr<CAppViewISI>;

// The view's item-view interface; empty when the view does not answer it.
inline CAppViewISPtr QueryAppViewISI(const RKUIMFC::CAppViewPtr& view)
{
    return VQQueryInterface<CAppViewISI>(view, CAppViewISI::GetIID());
}

} // namespace QBUI
