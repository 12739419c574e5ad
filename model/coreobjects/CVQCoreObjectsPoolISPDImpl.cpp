#include "model/coreobjects/CVQCoreObjectsPoolISPDImpl.h"

HRESULT CVQCoreObjectsPoolISPDImpl::FindForFile(const std::wstring& fileName, CVQISPDPtr& driver) const
{
    for (std::size_t i = 0, n = GetCount(); i < n; ++i) {
        CVQISPDPtr candidate = GetAt(i);
        if (!candidate->AcceptsFile(fileName))
            continue;
        if (candidate->HasSecondFileTest() && !candidate->PassesSecondFileTest(fileName))
            continue;
        driver = std::move(candidate);
        return S_OK;
    }
    return E_FAIL;
}
