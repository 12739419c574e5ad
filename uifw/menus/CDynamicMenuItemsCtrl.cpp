/*
 * Rebuilds a computed run of menu entries at each opening.
 */
#include "uifw/menus/CDynamicMenuItemsCtrl.h"

#include "core/errors/VQError.h"

namespace XTPExt {

void CDynamicMenuItemsCtrl::OnPopupOpening(std::vector<SMenuItem>& menu, std::size_t own, bool popupBar,
                                           bool customizing)
{
    if (!popupBar)
        return;
    VQVerify(own < menu.size());
    // The run of the last opening goes first, or entries would pile up.
    menu.erase(menu.begin() + static_cast<std::ptrdiff_t>(own) + 1, menu.end());
    menu[own].hidden = false;
    if (customizing)
        return;
    menu[own].hidden = true;
    FillItems(menu);
}

} // namespace XTPExt
