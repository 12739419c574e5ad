/*
 * Acts as an items module over public maps that a test fills and reads back. Look-ups by id answer
 * from items unless the id is listed as failing; created items enter the same map and deleted ones
 * leave it.
 */
#include "testsupport/model/CCatModuleISTestDouble.h"

#include "model/item/CVQISImplEx.h"

#include "core/errors/VQError.h"

void CCatModuleISTestDouble::SetISDirty(ULONGLONG id, UINT changes)
{
    // Changes 1 and then 4 for id 7 leave two entries in marks and the value 5 in dirty.
    marks.push_back({id, changes});
    dirty[id] |= changes;
}

HRESULT CCatModuleISTestDouble::GetIS(ULONGLONG id, std::shared_ptr<CVQISI>& item)
{
    // Counted before the look-up, so failed calls count too; on failure item is left as it was.
    ++getISCalls;
    auto it = items.find(id);
    if (it == items.end() || failingIds.count(id))
        return E_FAIL;
    item = it->second;
    return S_OK;
}

HRESULT CCatModuleISTestDouble::GetISParentID(ULONGLONG id, ULONGLONG& parentId)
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
    // Going through GetIS adds to getISCalls and lets failingIds apply to roots as well.
    return GetIS(it->second, item);
}

HRESULT CCatModuleISTestDouble::CreateIS(std::shared_ptr<CVQISI>& item)
{
    if (!createIS)
        return E_NOTIMPL;
    std::shared_ptr<CVQISI> made;
    const HRESULT hr = createIS(made);
    if (SUCCEEDED(hr)) {
        // An item already entered under this id is replaced. createIS must have set the item when
        // it reports success.
        items[made->GetID()] = made;
        item = made;
    }
    return hr;
}

HRESULT CCatModuleISTestDouble::AttachIS(const std::shared_ptr<CVQISI>& parent, const std::shared_ptr<CVQISI>& item)
{
    if (FAILED(attachResult))
        return attachResult;
    if (!parent || !item || !parent->AddChild(item))
        return E_FAIL;
    // Reached only once the parent has accepted the item; one that AsISImplEx does not accept
    // stays attached without the flag.
    CVQISImplExPtr impl;
    if (AsISImplEx(item, impl))
        impl->SetISFlags(CVQISI::kFlagStored);
    return S_OK;
}

HRESULT CCatModuleISTestDouble::DeleteIS(const std::vector<ULONGLONG>& ids)
{
    for (ULONGLONG id : ids) {
        deleted.push_back(id);
        // An unknown id is recorded too and is no error. The item itself lives on while others
        // hold it.
        items.erase(id);
    }
    return S_OK;
}
