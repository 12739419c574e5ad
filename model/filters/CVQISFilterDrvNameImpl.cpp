/*
 * Looks up the item's drivers by one stored name after another until a name matches.
 */
#include "model/filters/CVQISFilterDrvNameImpl.h"

#include "model/collections/ISDriverLookups.h"

bool CVQISFilterDrvNameImpl::Accept(const CVQISPtr& item)
{
    for (const std::wstring& name : m_names)
        if (ItemHasDriver(item, name.c_str()))
            return true;
    return false;
}
