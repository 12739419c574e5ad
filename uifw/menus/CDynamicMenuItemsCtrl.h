#pragma once
// A menu entry that stands for a run of entries computed when its menu opens (recent
// catalogues, languages): the binding calls OnPopupOpening before it shows the menu.

#include "uifw/menus/CMenuDesc.h"

#include <cstddef>

namespace XTPExt {

class CDynamicMenuItemsCtrl {
public:
    virtual ~CDynamicMenuItemsCtrl() = default;

    // menu: the items of the opening bar; own: this control's place in them. Only on a popup
    // bar: every item after the control goes, the control shows again; in customise mode it
    // stays visible as a placeholder; else it hides and FillItems adds the run after it.
    void OnPopupOpening(std::vector<SMenuItem>& menu, std::size_t own, bool popupBar, bool customizing);
    // A control dragged over it during customisation may be dropped only on a popup bar.
    static bool AcceptsDrop(bool popupBar) { return popupBar; }

protected:
    // Appends the control's entries to menu (they follow the control).
    virtual void FillItems(std::vector<SMenuItem>& menu) = 0;
};

} // namespace XTPExt
