/*
 * Reads the year as the base class does, then turns a 16-bit 0 into null, so it sorts ahead of
 * real years.
 */
#include "model/displayfields/CVQISFieldTextGenMusYearImpl.h"

HRESULT CVQISFieldTextGenMusYearImpl::GetValue(const CVQISPtr& item, RKAttrVariant& value)
{
    const HRESULT hr = CVQISFieldTextGenFmtImpl::GetValue(item, value);
    if (SUCCEEDED(hr) && value.index() == RKAV_UINT16 && std::get<RKAV_UINT16>(value) == 0)
        value.emplace<RKAV_NULL>();
    return hr;
}
