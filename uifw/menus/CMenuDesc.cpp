/*
 * Builds menu items in caller-given lists, so one set of functions serves menus and submenus.
 */
#include "uifw/menus/CMenuDesc.h"

#include <utility>

void CMenuDesc::AppendCommand(std::vector<SMenuItem>& items, UINT id, std::wstring text)
{
    items.push_back(SMenuItem{SMenuItem::Kind::Command, id, std::move(text), {}, false});
}

void CMenuDesc::AppendSeparator(std::vector<SMenuItem>& items)
{
    items.push_back(SMenuItem{SMenuItem::Kind::Separator, 0, {}, {}, false});
}

std::size_t CMenuDesc::AppendPopup(std::vector<SMenuItem>& items, std::wstring text)
{
    items.push_back(SMenuItem{SMenuItem::Kind::Popup, 0, std::move(text), {}, false});
    // An index stays valid when items grows; a reference might not.
    return items.size() - 1;
}
