/*
 * Climbs from an item to its parent through the item's module, and stops a walk that meets the
 * same id twice.
 */
#include "model/item/ISParentChain.h"

#include "core/errors/VQError.h"

#include <string>

CVQISPtr GetISParent(const CVQISPtr& item)
{
    VQVerifyNotNull(item);
    const ULONGLONG parentId = item->GetParentID();
    // Tested before the module is needed, so a root answers even without one.
    if (parentId == 0)
        return nullptr;
    CVQCatModuleISPtr module = item->GetModule();
    VQVerifyNotNull(module);
    CVQISPtr parent;
    ThrowIfFailed(module->GetIS(parentId, parent));
    VQVerifyNotNull(parent);
    return parent;
}

void CISChainGuard::Visit(ULONGLONG id)
{
    if (!m_seen.insert(id).second)
        throw CVQError(E_FAIL, L"The catalogue is damaged: item " + std::to_wstring(id) +
                                   L" is its own ancestor.");
}
