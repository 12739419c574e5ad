/*
 * Looks a scan space up by accessor name, which is not the map's key, hence the linear walk; a
 * miss leaves space untouched.
 */
#include "model/coreobjects/CVQCoreObjectsPoolISPDSpaceImpl.h"

HRESULT CVQCoreObjectsPoolISPDSpaceImpl::FindByAccessorName(const std::wstring& accessorName,
                                                           CVQISPDSpacePtr& space) const
{
    for (const auto& [key, candidate] : Objects()) {
        if (candidate->GetAccessorName() == accessorName) {
            space = candidate;
            return S_OK;
        }
    }
    return E_FAIL;
}
