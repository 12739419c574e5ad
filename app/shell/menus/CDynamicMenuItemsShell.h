#pragma once
// The run of desktop actions on the selected item (entry 11101 of the Edit menu): "Open",
// "Open containing folder" and "Copy path" on the command ids 11102 to 11104, offered only
// while the item-view model's selection item names a file that can be found on a present
// medium. The item controller carries out the chosen action. The texts are strings of
// their own: the string with the first id is the title of the run's submenu ("Shell").

#include "uifw/menus/CMenuDesc.h"

#include <functional>
#include <memory>
#include <vector>

class CVQAppModelISViewImpl;

namespace QBUI {

class CDynamicMenuItemsShell {
public:
    static constexpr UINT kFirstId = 11102;
    static constexpr UINT kLastId = 11200;
    static constexpr UINT kOpen = 11102;
    static constexpr UINT kOpenContainingFolder = 11103;
    static constexpr UINT kCopyPath = 11104;
    // The text of kOpen (its id's string titles the submenu).
    static constexpr UINT kOpenText = 46500;

    using ModelFn = std::function<std::shared_ptr<CVQAppModelISViewImpl>()>;

    // model: answers the item-view model when the run opens (none: no entries).
    explicit CDynamicMenuItemsShell(ModelFn model) : m_model(std::move(model)) {}

    void operator()(std::vector<SMenuItem>& menu) const;
    static bool IsOwnItem(UINT id) { return id >= kFirstId && id - kFirstId < 99; }

private:
    ModelFn m_model;
};

} // namespace QBUI
