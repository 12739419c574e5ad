#include "testsupport/model/CCatModuleISTestDouble.h"

#include "model/item/CVQISI.h"

void CCatModuleISTestDouble::SetISDirty(ULONGLONG id, UINT changes)
{
    marks.push_back({id, changes});
    dirty[id] |= changes;
}

HRESULT CCatModuleISTestDouble::GetIS(ULONGLONG id, std::shared_ptr<CVQISI>& item)
{
    ++getISCalls;
    auto it = items.find(id);
    if (it == items.end() || failingIds.count(id))
        return E_FAIL;
    item = it->second;
    return S_OK;
}

HRESULT CCatModuleISTestDouble::GetParentIDOf(ULONGLONG id, ULONGLONG& parentId)
{
    ++parentIDCalls;
    auto it = items.find(id);
    if (it == items.end() || failingIds.count(id))
        return E_FAIL;
    parentId = it->second->GetParentID();
    return S_OK;
}

HRESULT CCatModuleISTestDouble::GetRootIS(UINT kind, std::shared_ptr<CVQISI>& item)
{
    auto it = roots.find(kind);
    if (it == roots.end())
        return E_FAIL;
    return GetIS(it->second, item);
}
