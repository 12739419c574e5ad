/*
 * Helper functions without state of their own that the containers call for icons, view records,
 * switchable states and command lookup.
 */
#include "uifw/widgets/containers/VQContainerSupport.h"

#include "core/resources/VQResources.h"

#include <QPixmap>

#include <algorithm>
#include <exception>
#include <vector>

namespace RKUIMFC {

QIcon LoadViewIcon(UINT iconId)
{
    if (iconId == 0)
        return {};
    // An exception from the loader becomes a null icon, so a caller such as UpdateView goes on
    // with a tab without one.
    try {
        const std::shared_ptr<const SResImage> image = LoadIconFromCommonRC(iconId, 1);
        if (!image || !image->png)
            return {};
        QPixmap pixmap;
        if (!pixmap.loadFromData(image->png->data(), static_cast<uint>(image->png->size()), "PNG"))
            return {};
        return QIcon(pixmap);
    } catch (const std::exception&) {
        return {};
    }
}

CAppViewPtr ViewOrThrow(const CAppViewManager& manager, int viewId)
{
    std::size_t index = 0;
    VQVerify(manager.FindViewIndex(viewId, index));
    return manager.GetViewAt(index);
}

bool CanSwitchTo(const CAppViewPtr& view, int state)
{
    // This test comes first: a view that cannot switch at all offers no state, whatever its list
    // holds.
    if (!view->CanSwitchState())
        return false;
    std::vector<int> states;
    view->GetSwitchableStates(states);
    return std::find(states.begin(), states.end(), state) != states.end();
}

bool FindCommandIn(const std::map<UINT, CVQCommandPtr>& commands, UINT id, CVQCommandPtr& command)
{
    auto it = commands.find(id);
    // On a miss command keeps its old value.
    if (it == commands.end())
        return false;
    command = it->second;
    return true;
}

} // namespace RKUIMFC
