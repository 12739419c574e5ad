#pragma once
// A menu entry of the main window that stands for a run of entries made when its menu
// opens (the recent catalogues, the shell commands of an item, the UI languages). What the
// run holds comes from a fill function that the commands owning those entries install; until
// one is installed the run is empty.

#include "uifw/menus/CDynamicMenuItemsCtrl.h"

#include <functional>

namespace QBUI {

class CDynamicMenuEntries : public XTPExt::CDynamicMenuItemsCtrl {
public:
    using FillFn = std::function<void(std::vector<SMenuItem>& menu)>;

    void SetFill(FillFn fill) { m_fill = std::move(fill); }

protected:
    void FillItems(std::vector<SMenuItem>& menu) override;

private:
    FillFn m_fill;
};

} // namespace QBUI
