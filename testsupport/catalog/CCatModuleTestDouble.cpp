/*
 * Records the catalogue's calls in public counters and a list, and takes its results from public
 * switches. The counters rise before the switches are looked at, so a refused attach or a throwing
 * flush is counted too. Interfaces are handed out as pointers to this same object, which must
 * therefore be owned by a shared_ptr before it is queried.
 */
#include "testsupport/catalog/CCatModuleTestDouble.h"

#include "catalog/module/CatalogGuids.h"

bool CCatModuleTestDouble::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid == IID_CVQCatEventsISScanI && onScanned) {
        // The cast to the exact interface comes before the conversion to void: the bases lie at
        // different addresses, and the receiver can cast back only to the type stored here.
        out = std::static_pointer_cast<CVQCatEventsISScanI>(shared_from_this());
        return true;
    }
    if (iid != IID_CVQCatModuleISI)
        return false;
    out = std::static_pointer_cast<CVQCatModuleISI>(shared_from_this());
    return true;
}

void CCatModuleTestDouble::GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info)
{
    info = std::make_shared<CVQCatModuleInfoImpl>(m_guid, 0x0100);
}

HRESULT CCatModuleTestDouble::Attach(const std::weak_ptr<CVQCatalog>&)
{
    ++attaches;
    // With failAttachFrom 2 the first attach succeeds and the second and later ones fail, leaving
    // attached as it was.
    if (failAttachFrom > 0 && attaches >= failAttachFrom)
        return E_FAIL;
    attached = true;
    return S_OK;
}

HRESULT CCatModuleTestDouble::Detach()
{
    ++detaches;
    attached = false;
    return S_OK;
}

void CCatModuleTestDouble::Flush()
{
    ++flushes;
    if (throwOnFlush)
        throw CVQError(E_FAIL, L"flush refused");
}

HRESULT CCatModuleTestDouble::CreateRootIS(UINT rootKind, const SRootTexts& texts, const std::wstring& name,
                                           int iconIndex, ULONGLONG* id)
{
    rootCalls.push_back({rootKind, texts, name, iconIndex});
    // The call is recorded even when it is to fail; the id is written only on success.
    if (SUCCEEDED(rootResult) && id)
        *id = 1;
    return rootResult;
}
